<?xml version="1.0" encoding="UTF-8"?>
<!-- The ball values of a Hexpop level for Tiled. gid = value: 1 blue ... 5 yellow, 6 random, 7 centre ball. -->
<tileset version="1.10" name="hexpop" tilewidth="67" tileheight="78" tilecount="7" columns="7">
 <image source="hexpop-tiles.png" width="469" height="78"/>
 <tile id="0" type="blue"><properties><property name="value" type="int" value="1"/></properties></tile>
 <tile id="1" type="green"><properties><property name="value" type="int" value="2"/></properties></tile>
 <tile id="2" type="red"><properties><property name="value" type="int" value="3"/></properties></tile>
 <tile id="3" type="violet"><properties><property name="value" type="int" value="4"/></properties></tile>
 <tile id="4" type="yellow"><properties><property name="value" type="int" value="5"/></properties></tile>
 <tile id="5" type="random"><properties><property name="value" type="int" value="6"/></properties></tile>
 <tile id="6" type="centerball"><properties><property name="value" type="int" value="7"/></properties></tile>
</tileset>
