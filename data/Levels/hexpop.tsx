<?xml version="1.0" encoding="UTF-8"?>
<!-- The ball values of a Hexpop level for Tiled. gid = value: 1 blue ... 5 yellow, 6 random, 7 centre ball, 8 light, 9 cloud, 10 rainbow, 11 black hole, 12 animal. -->
<tileset version="1.10" name="hexpop" tilewidth="67" tileheight="78" tilecount="12" columns="12">
 <image source="hexpop-tiles.png" width="804" height="78"/>
 <tile id="0" type="blue"><properties><property name="value" type="int" value="1"/></properties></tile>
 <tile id="1" type="green"><properties><property name="value" type="int" value="2"/></properties></tile>
 <tile id="2" type="red"><properties><property name="value" type="int" value="3"/></properties></tile>
 <tile id="3" type="violet"><properties><property name="value" type="int" value="4"/></properties></tile>
 <tile id="4" type="yellow"><properties><property name="value" type="int" value="5"/></properties></tile>
 <tile id="5" type="random"><properties><property name="value" type="int" value="6"/></properties></tile>
 <tile id="6" type="centerball"><properties><property name="value" type="int" value="7"/></properties></tile>
 <tile id="7" type="light"><properties><property name="value" type="int" value="8"/></properties></tile>
 <tile id="8" type="cloud"><properties><property name="value" type="int" value="9"/></properties></tile>
 <tile id="9" type="Rainbow"><properties><property name="value" type="int" value="10"/></properties></tile>
 <tile id="10" type="black_hole"><properties><property name="value" type="int" value="11"/></properties></tile>
 <tile id="11" type="animal"><properties><property name="value" type="int" value="12"/></properties></tile>
</tileset>
