// The level map "map": a landscape with a winding path of level buttons, the marker, the lives with
// their countdown and the gems at the top, and the map's dialogs.
#include "scenes/MapScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/AdsScript.h"
#include "app/selectionads.h"
#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "platform/Xml.h"
#include "platform/ads/AdsLayer.h"
#include "platform/anim/TextMesh.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "scenes/AdActions.h"
#include "scenes/CameraFit.h"
#include "scenes/Dialogs.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "ui/LevelProgress.h"
#include "ui/MapLevelNumber.h"
#include "ui/Offlineleadboard.h"

using namespace hexpop::kit;
using InitScriptName::InitScript;

namespace hexpop {

namespace {

// Upper bound for the search in shippedLevelTargets, which normally ends earlier, at the first
// level that does not load.
constexpr int kMaxLevels = 999;

// The lives and gems at the top of the map.
class MapHudCounts : public hx::ComponentOf<MapHudCounts, hx::Behaviour> {
public:
    // Polls the counts each frame instead of being told of changes, and assigns a label only when
    // its number differs. A label missing from the hierarchy is skipped.
    void update() override {
        auto set = [this](const char* path, int value) {
            if (auto* c = gameObject().findChild(path))
                if (auto* t = c->getComponent<hx::UiText>())
                    if (std::string shown = std::to_string(value); t->text != shown) t->text = std::move(shown);
        };
        set("Lives/Count", InitScript::Instance ? InitScript::Instance->GetLife() : InitScript::Lifes);
        set("Gems/Count", InitScript::Gems);
    }
};

// The mode of a level file ("GM" of its map properties), or nothing when it cannot be read.
std::optional<int> modeOfLevelText(const std::string& text) {
    std::string error;
    auto doc = hx::XmlDocument::parse(text, &error);
    if (!doc) return std::nullopt;
    for (const hx::XmlElement& prop : doc->elementsByTagName("property"))
        if (prop.attribute("name") == std::optional<std::string_view>("GM"))
            if (auto v = prop.attribute("value")) {
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // The whole value must be an integer: "2" is accepted, while "2x" or an empty
                // value is passed over and the search goes on to the next property. The first
                // usable "GM" wins. Falling through to 0 means a readable file without a usable
                // mode, which callers must keep apart from the nullopt of a file that does not
                // parse.
                if (ec == std::errc{} && p == v->data() + v->size()) return n;
            }
    return 0; // no mode given: a vertical level
}

hx::UiText& hudText(hx::Engine& e, const char* name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                    hx::Vec2 size, float fontSize) {
    auto& t = uiObject(e, name, parent, anchor, offset, size).addComponent<hx::UiText>();
    t.fontSize = fontSize;
    t.outline = {0.12f, 0.08f, 0.3f, 1};
    t.outlineWidth = 2.5f;
    return t;
}

// A countdown label with its own LIFESAddCounter.
void lifeTimerLabel(hx::Engine& e, hx::GameObject& parent, const char* name, hx::Vec2 anchor, hx::Vec2 offset,
                    float fontSize) {
    hx::UiText& t = hudText(e, name, parent, anchor, offset, {170, 44}, fontSize);
    // TRANSLATORS: in place of the countdown to the next life when all lives are there; short, capitals.
    t.text = N_("FULL");
    t.translate = true;
    t.gameObject().addComponent<LIFESAddCounter>();
}

// Builds the object the map copies for its level buttons. All three stars are placed here but
// start inactive, so a fresh copy shows none.
hx::GameObject& buttonTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("LevelButton");
    sprite(t, "level_button", {1.15f, 1.15f}, 0);
    hx::GameObject& number = object(e, "Number", &t, {0, 0.02f, -0.1f});
    auto& label = number.addComponent<hx::TextMesh>("0", 0.5f);
    label.outline = {0.35f, 0.05f, 0.2f, 1};
    label.outlineWidth = 0.05f;
    number.addComponent<MapLevelNumber>();
    // The locked button's own art carries the padlock; "Lock" marks the state for the number's colour.
    object(e, "Lock", &t, {0.36f, -0.34f, -0.2f});
    const hx::Vec3 starAt[3] = {{-0.42f, 0.58f, -0.1f}, {0, 0.72f, -0.1f}, {0.42f, 0.58f, -0.1f}};
    for (int k = 0; k < 3; ++k) {
        hx::GameObject& star = object(e, fmt::format("Star{}", k + 1), &t, starAt[k]);
        sprite(star, "star_small", {0.42f, 0.42f}, 4, 1);
        // Fans the stars around the middle one: k = 0 gives 18 degrees, k = 1 gives 0 and k = 2
        // gives -18.
        star.setLocalRotation(float(1 - k) * 18.f);
        star.setActive(false);
    }
    return t;
}

void buildHud(hx::Engine& e, hx::GameObject& canvas) {
    // Below the banner strip at the very top, the two counts pressed into the corners: the path of
    // the first levels runs up the middle of the first view and stays visible between them.
    hx::GameObject& hud = uiObject(e, "MapHud", canvas, {0.5f, 1}, {0, -126}, {520, 64});
    hx::GameObject& lives = uiObject(e, "Lives", hud, {0, 0.5f}, {100, 0}, {200, 60});
    lives.addComponent<hx::UiImage>("button_blue");
    lives.addComponent<hx::UiButton>("BuyLifeShop"); // a tap opens the life shop (unless lives are full)
    uiObject(e, "Heart", lives, {0, 0.5f}, {28, 0}, {60, 60}).addComponent<hx::UiImage>("icon_heart");
    hudText(e, "Count", lives, {0, 0.5f}, {28, 2}, {50, 40}, 27);
    lifeTimerLabel(e, lives, "LifeTimer", {0.5f, 0.5f}, {30, 0}, 27);
    hx::GameObject& gems = uiObject(e, "Gems", hud, {1, 0.5f}, {-65, 0}, {130, 60});
    gems.addComponent<hx::UiImage>("button_blue");
    uiObject(e, "Gem", gems, {0, 0.5f}, {28, 0}, {54, 54}).addComponent<hx::UiImage>("icon_gem");
    hudText(e, "Count", gems, {0.5f, 0.5f}, {20, 0}, {80, 40}, 28);
    hud.addComponent<MapHudCounts>();
}

} // namespace

// The dialogs' own layout comes from buildMapDialogs; the map adds the countdown to the play dialog and
// the life shop, and the best score to the play dialog.
void decorateMapDialogs(hx::Engine& e, hx::GameObject& canvas) {
    if (hx::GameObject* window = canvas.findChild(std::string(ObjectNames::MenuPlay) + "/Image")) {
        // The countdown beside the lives, the best score of the chosen level under them.
        if (hx::GameObject* lives = window->findChild("LivesRow"))
            lifeTimerLabel(e, *lives, "LifeTimer", {0.5f, 0.5f}, {150, 0}, 26);
        hx::GameObject& slot = uiObject(e, "Slot", *window, {0.5f, 0.5f}, {0, -122}, {360, 40});
        hudText(e, "Caption", slot, {0.5f, 0.5f}, {-70, 0}, {200, 40}, 24).text = N_("Best score");
        slot.findChild("Caption")->getComponent<hx::UiText>()->translate = true;
        hudText(e, "Score", slot, {0.5f, 0.5f}, {90, 0}, {140, 40}, 26);
        if (!window->getComponent<Offlineleadboard>()) window->addComponent<Offlineleadboard>();
    }
    if (hx::GameObject* window = canvas.findChild(std::string(ObjectNames::LiveShop) + "/Image"))
        lifeTimerLabel(e, *window, "LifeTimer", {0.5f, 0.5f}, {0, 46}, 28);
}

MapLevels mapLevels() {
    MapLevels out;
    out.targets.push_back(Target::Top); // entry 0 is not used
    // The highest number with a file in the level folder (or standing in for one); every number
    // below it is a level of the map, there or not.
    const std::filesystem::path folder = hx::TextAssets::root() / "Levels";
    int highest = 0;
    std::error_code ec;
    std::string folderTrouble;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string stem = it->path().stem().string();
        const auto ext = it->path().extension();
        if (ext != ".tmx" && ext != ".txt" && !ext.empty()) continue;
        int n = 0;
        auto [p, e] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (e == std::errc{} && p == stem.data() + stem.size() && n >= 1 && n <= kMaxLevels && stem[0] != '0')
            highest = std::max(highest, n);
    }
    if (ec) folderTrouble = ec.message();
    while (highest < kMaxLevels && hx::TextAssets::load(LevelData::LevelPath(highest + 1), nullptr)) ++highest;
    std::vector<int> unreadable;
    std::string firstReason;
    for (int n = 1; n <= highest; ++n) {
        std::string why;
        auto text = hx::TextAssets::load(LevelData::LevelPath(n), &why);
        const auto mode = text ? modeOfLevelText(*text) : std::nullopt;
        if (!mode) {
            if (text) why = "it is not a level file (not XML)";
            std::fprintf(stderr, "hexpop: level %d cannot be read (%s); the map shows it as \"Clear the top\"\n", n,
                         why.c_str());
            if (unreadable.empty()) firstReason = why;
            unreadable.push_back(n);
        }
        out.targets.push_back(mode ? Target(*mode) : Target::Top);
    }
    out.folder = folder.string();
    if (highest == 0) {
        out.headline = _("No level files were found");
        out.notice = fmt::format("No level files were found in {}{}", folder.string(),
                                 folderTrouble.empty() ? "" : " (" + folderTrouble + ")");
    } else if (!unreadable.empty()) {
        std::string list;
        for (std::size_t i = 0; i < unreadable.size() && i < 8; ++i)
            list += (i ? ", " : "") + std::to_string(unreadable[i]);
        if (unreadable.size() > 8) list += fmt::format(" and {} more", unreadable.size() - 8);
        out.headline =
            hexpop::formatted(ngettext("Level {} cannot be read", "Levels {} cannot be read", unreadable.size()), list);
        out.notice = out.headline + ": " + firstReason;
    }
    if (!out.notice.empty()) std::fprintf(stderr, "hexpop: %s\n", out.notice.c_str());
    return out;
}

std::vector<Target> shippedLevelTargets() {
    return mapLevels().targets;
}

namespace {

// The map without a pointer: Space, or Enter while no button has the key focus, opens the play
// dialog of the level the marker stands on (the one to play next), as a tap on its button would.
class MapKeys : public hx::ComponentOf<MapKeys, hx::Behaviour> {
public:
    void update() override {
        using hx::Input;
        hx::Engine& e = gameObject().engine();
        const auto* focus = e.findSystem<hx::KeyFocus>();
        // Enter is left to the focused button when there is one, so one press does not trigger
        // both. Space has no such check.
        const bool enter = Input::keyDown(hx::Key::Return) && !(focus && focus->focused());
        if (!enter && !Input::keyDown(hx::Key::Space)) return;
        if (const auto* back = e.findSystem<hx::BackKey>(); back && back->target().takesPress())
            return; // a dialog is up
        auto* map = e.findObjectOfType<hx::LevelMap>();
        if (!map || hx::AdsLayer::of(e).interstitialShowing()) return;
        // Levels count from 1, so a marker level below that means no usable position, and the last
        // open level is taken instead.
        const int level = map->markerLevel() >= 1 ? map->markerLevel() : map->lastOpenLevel();
        // Raises the level selection event directly; a locked level is ignored without any
        // message.
        if (level >= 1 && !map->isLocked(level)) hx::LevelMap::levelSelected.raise(level);
    }
};

} // namespace

void buildMapScene(hx::Engine& e) {
    // The holder normally comes from the start screen; a map opened directly makes it here.
    SoundBase::ensure(e);
    sceneMusic(e, "music_map");
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>().background = {0.36f, 0.7f, 0.28f, 1};
    camera.addComponent<CameraFit>();

    hx::GameObject& canvas = object(e, std::string(ObjectNames::Canvas));
    canvas.addComponent<hx::Canvas>();
    buildHud(e, canvas);
    buildMapDialogs(e, canvas);
    decorateMapDialogs(e, canvas);

    const MapLevels levels = mapLevels();
    const std::vector<Target>& targets = levels.targets;
    if (!levels.notice.empty()) {
        // Said on the map itself, under the counters: a missing file is no blank map.
        hx::GameObject& box = uiObject(e, "LevelNotice", canvas, {0.5f, 1}, {0, -250}, {520, 96});
        hudText(e, "Headline", box, {0.5f, 0.5f}, {0, 18}, {520, 40}, 28).text = levels.headline;
        hudText(e, "Folder", box, {0.5f, 0.5f}, {0, -22}, {520, 30}, 16).text = "in " + levels.folder;
    }
    auto& init = object(e, "InitScript").addComponent<InitScript>();
    init.targets = targets;

    hx::GameObject& mapObject = object(e, "LevelMap");
    auto& map = mapObject.addComponent<hx::LevelMap>();
    map.levelCount = int(targets.size()) - 1;
    LevelProgress::ApplyTo(map);
    map.buttonTemplate = buttonTemplate(e).ref();
    map.openSprite = "level_button";
    map.lockedSprite = "level_button_locked";
    map.bottomTiles = {"map_meadow"};
    map.middleTiles = {"map_forest", "map_lake", "map_hills"};
    map.topTiles = {"map_castle"};
    map.pathDotSprite = "map_path_stone";
    map.pathDotSize = 0.3f;
    map.markerLift = 0.78f;
    hx::GameObject& marker = object(e, "Marker", &mapObject);
    sprite(marker, "map_marker", {0.7f, 0.84f}, 20, 1);
    map.marker = marker.ref();

    object(e, "LevelSelection").addComponent<selectionads>();
    object(e, "MapKeys").addComponent<MapKeys>();
    buildAdLevelOpener(e);
}

void addMapDumpFields(nlohmann::json& d) {
    hx::Engine& e = hx::Engine::current();
    if (auto* map = e.findObjectOfType<hx::LevelMap>()) {
        nlohmann::json levels = nlohmann::json::array();
        for (int n = 1; n <= map->levelCount; ++n)
            levels.push_back({{"level", n}, {"stars", map->starsOf(n)}, {"locked", map->isLocked(n)}});
        d["map"] = {{"levels", levels},
                    {"shown", map->visibleLevels()},
                    {"scroll", std::round(double(map->scroll()) * 1000) / 1000},
                    {"max_scroll", std::round(double(map->maxScroll()) * 1000) / 1000},
                    {"marker", map->markerLevel()},
                    {"marker_walking", map->markerWalking()},
                    {"last_open", map->lastOpenLevel()}};
        if (hx::GameObject* notice = e.find(std::string(ObjectNames::Canvas) + "/LevelNotice"))
            if (auto* headline = notice->findChild("Headline"))
                if (auto* t = headline->getComponent<hx::UiText>()) d["map"]["notice"] = t->text;
    }
    if (auto* counter = e.findObjectOfType<LIFESAddCounter>())
        d["life_timer"] = {{"text", counter->text ? nlohmann::json(counter->text->shown()) : nlohmann::json(nullptr)},
                           {"RestLifeTimer", std::round(double(InitScript::RestLifeTimer) * 100) / 100}};
    if (AdsScript* ads = AdsScript::instance.get()) {
        hx::AdsLayer& layer = hx::AdsLayer::of(e);
        d["ads"] = {{"banner_shown", layer.bannerShown()},
                    {"interstitial_loaded", ads->interstitial && ads->interstitial->IsLoaded()},
                    {"interstitial_shown", layer.interstitialShowing()},
                    {"requests", layer.requests()},
                    {"interstitials_shown", layer.interstitialsShown()}};
    }
}

void addMapCommands(hx::ScriptRunner& runner) {
    runner.addDumpFields(addMapDumpFields);
    // As many levels as the map can hold; the wheel's steps as far as any map scrolls.
    constexpr long long kMaxLevel = 9999;
    constexpr double kMaxWheelSteps = 10000;
    auto checkLevel = [](const hx::ScriptCommand& c, std::string* error) {
        if (hx::scriptWhole(c.args[0], 1, kMaxLevel)) return true;
        *error = "maplevel needs a level number from 1 to " + std::to_string(kMaxLevel) + ", got '" + c.args[0] + "'";
        return false;
    };
    auto checkWheel = [](const hx::ScriptCommand& c, std::string* error) {
        if (hx::scriptNumber(c.args[0], -kMaxWheelSteps, kMaxWheelSteps)) return true;
        *error = "wheel needs a number of steps from -10000 to 10000, got '" + c.args[0] + "'";
        return false;
    };
    runner.registerCommand(
        "maplevel", 1, 1,
        [&runner, checkLevel](const hx::ScriptCommand& c, std::string* error) {
            if (!checkLevel(c, error)) return false;
            auto* map = runner.engine().findObjectOfType<hx::LevelMap>();
            const int n = int(*hx::scriptWhole(c.args[0], 1, kMaxLevel));
            hx::GameObject* button = map ? map->buttonOf(n) : nullptr;
            if (!button) {
                *error = map ? "the map has no level " + c.args[0] : "maplevel needs the level map";
                return false;
            }
            map->scrollTo(n);
            runner.advanceFrames(1);
            hx::Vec2 screen;
            const hx::Vec3 at = button->position();
            if (!runner.worldToScreen({at.x, at.y}, screen, error)) return false;
            hx::Input::feedPointerDown(screen);
            runner.advanceFrames(1);
            hx::Input::feedPointerUp(screen);
            runner.advanceFrames(1);
            return true;
        },
        "maplevel N", checkLevel);
    runner.registerCommand(
        "wheel", 1, 1,
        [&runner, checkWheel](const hx::ScriptCommand& c, std::string* error) {
            if (!checkWheel(c, error)) return false;
            hx::Input::feedWheel(float(*hx::scriptNumber(c.args[0], -kMaxWheelSteps, kMaxWheelSteps)));
            runner.advanceFrames(1);
            return true;
        },
        "wheel STEPS", checkWheel);
}

} // namespace hexpop
