// The particle preview: it lists every particle effect the level scene makes, its keys reach the
// emitter on screen, and it runs headless for a script's screenshots.
#include <set>

#include "platform/anim/ParticleSystem.h"
#include "platform/ui/UiText.h"
#include "scenes/ParticleEffects.h"
#include "scenes/ParticlesScene.h"
#include "support/ScenarioFixture.h"

using namespace scenario;

namespace {

// The name of the top object of the tree `o` belongs to (a template's or a scene root's).
std::string rootName(const hx::GameObject& o) {
    // An object without a parent is its own root, so the loop may end where it began. Effects are
    // listed by the name of their top object, while the emitter can sit further down.
    const hx::GameObject* top = &o;
    while (top->parent()) top = top->parent();
    return top->name();
}

class ParticleCatalogue : public LevelSceneTest {};

// Every object or template of a level that carries an emitter belongs to an effect the preview lists.
TEST_F(ParticleCatalogue, EveryEffectOfTheLevelSceneIsInThePreview) {
    startLevel(nullptr, 1, 5);
    // Two sets are built and compared in both directions, so an effect missing from the list fails
    // as surely as a listed one the level does not have. A name found many times counts once.
    std::set<std::string> listed;
    for (const auto& fx : hexpop::particleEffects()) listed.insert(std::string(fx.name));
    std::set<std::string> found;
    auto look = [&](const std::vector<hx::GameObject*>& objects) {
        for (const hx::GameObject* o : objects)
            if (o->getComponent<hx::ParticleSystem>()) found.insert(rootName(*o));
    };
    look(e().liveObjects());
    // An effect that has not been spawned yet exists only as a template, so the live objects alone
    // would miss it.
    look(e().templates());
    // With nothing found, the first loop below would pass without comparing anything.
    ASSERT_FALSE(found.empty());
    for (const auto& name : found) EXPECT_TRUE(listed.count(name)) << name << " is not in the particle preview";
    for (const auto& name : listed) EXPECT_TRUE(found.count(name)) << name << " is listed but the level has none";
}

class ParticlePreviewScene : public ::testing::Test {
protected:
    void SetUp() override {
        hx::Prefs::useMemoryStore();
        hx::Input::reset();
        // This permission is global, which is why TearDown() withdraws it again.
        hx::Input::setDevKeysAllowed(true); // the preview's keys are development keys
        hexpop::registerScenes(engine_);
        ASSERT_TRUE(engine_.loadSceneNow(std::string(hexpop::kParticlesScene)));
        // The scene gets two frames to start before its preview object is looked up.
        frames(2);
        preview_ = engine_.findObjectOfType<hexpop::ParticlePreview>();
        ASSERT_NE(preview_, nullptr);
    }
    void TearDown() override {
        hx::Input::setDevKeysAllowed(false);
        hx::Input::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.frame(1.f / 60);
            hx::Input::endFrame();
        }
    }
    // Holds the key for exactly one frame. The release is fed afterwards, so calling this again
    // with the same key counts as a new press.
    void key(hx::Key k) {
        hx::Input::feedKeyDown(k);
        frames(1);
        hx::Input::feedKeyUp(k);
    }
    // Reads the number from the label on screen, not from the emitter, so tests can compare the
    // two. A missing row gives an empty string.
    std::string valueLabel(int setting) {
        hx::GameObject* row = engine_.find("Canvas/Settings/Rows/Row" + std::to_string(setting) + "/Value");
        return row ? row->getComponent<hx::UiText>()->text : "";
    }

    hx::Engine engine_;
    // Owned by the scene inside engine_; valid while that scene stays loaded.
    hexpop::ParticlePreview* preview_ = nullptr;
};

TEST_F(ParticlePreviewScene, RightAndLeftGoThroughEveryEffectAndRoundAgain) {
    const auto& effects = hexpop::particleEffects();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ASSERT_NE(preview_->shownEffect(), nullptr);
        EXPECT_EQ(preview_->shownEffect()->name(), effects[i].name);
        EXPECT_GT(preview_->emitterCount(), 0u) << effects[i].name;
        const auto* title = engine_.find("Canvas/Header/Effect")->getComponent<hx::UiText>();
        EXPECT_NE(title->text.find(std::string(effects[i].name)), std::string::npos) << title->text;
        // Within two seconds each shows particles, a burst more than once.
        std::size_t most = 0;
        // Counts the changes from no particles to some. Particle counts of 0, 5, 3, 0, 4 over five
        // frames make two bursts.
        int bursts = 0;
        bool before = false;
        for (int f = 0; f < 120; ++f) {
            frames(1);
            std::size_t particles = 0;
            std::vector<hx::GameObject*> tree{preview_->shownEffect()};
            // The list grows while it is walked, so it goes by index; an iterator would be
            // invalidated when push_back() reallocates. Children join at the end, and in this way
            // the whole tree is visited.
            for (std::size_t k = 0; k < tree.size(); ++k) {
                if (auto* p = tree[k]->getComponent<hx::ParticleSystem>()) particles += p->particles().size();
                for (hx::GameObject* c : tree[k]->children()) tree.push_back(c);
            }
            most = std::max(most, particles);
            bursts += particles > 0 && !before;
            before = particles > 0;
        }
        EXPECT_GT(most, 0u) << effects[i].name << " shows nothing";
        // Only this effect is held to playing at least twice in the 120 frames; for the others it
        // is enough that particles appear.
        if (effects[i].name == "BubbleExplosion") {
            EXPECT_GE(bursts, 2) << "a burst plays again";
        }
        // Pressed after the last effect too, so the loop ends back on effect 0, from which Left
        // must then step to the end of the list.
        key(hx::Key::Right);
    }
    EXPECT_EQ(preview_->effect(), 0) << "after the last comes the first";
    key(hx::Key::Left);
    EXPECT_EQ(preview_->effect(), int(effects.size()) - 1);
}

// The keys change the emitter itself, the screen shows the new value, and R brings the game's back.
TEST_F(ParticlePreviewScene, ASettingChangeReachesTheEmitterAndResetUndoesIt) {
    // presses is how often Down is needed to reach the setting from row 0. read picks the
    // emitter's field to watch, and delta is the change expected from one press of key.
    struct Case {
        int setting;
        int presses;
        hx::Key key;
        float (*read)(const hx::ParticleSystem&);
        float delta;
    };
    const Case cases[] = {
        {hexpop::ParticlePreview::Rate, 0, hx::Key::Plus, [](const hx::ParticleSystem& p) { return p.rate; }, 5},
        {hexpop::ParticlePreview::Burst, 1, hx::Key::Minus,
         [](const hx::ParticleSystem& p) { return float(p.burstCount); }, -2},
        {hexpop::ParticlePreview::Lifetime, 2, hx::Key::Plus, [](const hx::ParticleSystem& p) { return p.lifetimeMax; },
         0.05f},
        {hexpop::ParticlePreview::Speed, 3, hx::Key::Plus, [](const hx::ParticleSystem& p) { return p.speedMin; },
         0.25f},
        {hexpop::ParticlePreview::Gravity, 5, hx::Key::Minus, [](const hx::ParticleSystem& p) { return p.gravity.y; },
         -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(hexpop::ParticlePreview::settingName(c.setting)));
        // Starts each case from the game's own values on the first row, so no case depends on the
        // one before.
        key(hx::Key::R);
        preview_->selectSetting(0);
        for (int i = 0; i < c.presses; ++i) key(hx::Key::Down);
        ASSERT_EQ(preview_->setting(), c.setting);
        hx::ParticleSystem* p = preview_->selectedEmitter();
        ASSERT_NE(p, nullptr);
        const float before = c.read(*p);
        const std::string shownBefore = valueLabel(c.setting);
        key(c.key);
        // The emitter is asked for again after each key instead of reusing the pointer, so the
        // check also holds if the key caused it to be rebuilt.
        p = preview_->selectedEmitter();
        EXPECT_NEAR(c.read(*p), before + c.delta, 1e-4);
        EXPECT_NE(valueLabel(c.setting), shownBefore) << "the screen shows the new value";
        // The label has to agree with the text made from the emitter's current value, which rules
        // out a label that changes on its own.
        EXPECT_EQ(valueLabel(c.setting), hexpop::ParticlePreview::valueText(*p, c.setting));
        key(hx::Key::R);
        p = preview_->selectedEmitter();
        EXPECT_NEAR(c.read(*p), before, 1e-4) << "reset";
    }
}

// Works on a bare ParticleSystem without a scene, as change() needs just the emitter, the setting
// and a direction. The starting values lie less than one step from their limits, so each change is
// cut short.
TEST_F(ParticlePreviewScene, SettingsStayInTheirRange) {
    hx::ParticleSystem p;
    p.rate = 3;
    p.burstCount = 1;
    p.lifetimeMin = 0.03f;
    p.lifetimeMax = 0.5f;
    p.speedMin = 0.1f;
    p.speedMax = 1;
    p.spread = 355;
    using P = hexpop::ParticlePreview;
    P::change(p, P::Rate, -1);
    P::change(p, P::Burst, -1);
    // A full step of 0.05 would take the minimum from 0.03 to -0.02. It stops at 0.02, so only
    // 0.01 is really taken off, and the maximum moves by that same 0.01 from 0.5 to 0.49.
    P::change(p, P::Lifetime, -1);
    // The same rule with a floor of 0: of the 0.25 step just 0.1 is possible, so the maximum goes
    // from 1 to 0.9.
    P::change(p, P::Speed, -1);
    P::change(p, P::Spread, 1);
    EXPECT_EQ(p.rate, 0);
    EXPECT_EQ(p.burstCount, 0);
    EXPECT_NEAR(p.lifetimeMin, 0.02f, 1e-5) << "a particle always lives a moment";
    EXPECT_NEAR(p.lifetimeMax, 0.49f, 1e-5) << "the spread of lifetimes stays";
    EXPECT_NEAR(p.speedMin, 0, 1e-5);
    EXPECT_NEAR(p.speedMax, 0.9f, 1e-5);
    EXPECT_EQ(p.spread, 360);
    p.startSize = 0.3f;
    p.endSize = 0.1f;
    // One step adds 0.02 to the start size. The end was a third of the start (0.1 of 0.3) and
    // stays a third: 0.32 / 3, about 0.107.
    P::change(p, P::Size, 1);
    EXPECT_NEAR(p.startSize, 0.32f, 1e-5);
    EXPECT_NEAR(p.endSize, 0.32f / 3, 1e-5) << "the end keeps its share of the start";
}

TEST_F(ParticlePreviewScene, TabGoesThroughTheEmittersOfAnEffectWithSeveral) {
    const auto& effects = hexpop::particleEffects();
    // Looked up by name, so the test does not depend on the effect's place in the list; -1 stands
    // for not found.
    int fireball = -1;
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (effects[i].name == "Fireball") fireball = int(i);
    ASSERT_GE(fireball, 0);
    preview_->show(fireball);
    ASSERT_EQ(preview_->emitterCount(), 3u);
    std::vector<std::string> names;
    // Four readings for three emitters: the fourth shows that Tab returns to the first.
    for (int i = 0; i < 4; ++i) {
        names.push_back(preview_->emitterName());
        key(hx::Key::Tab);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Flames", "Core", "Sparks", "Flames"}));
}

TEST(ParticlePreviewRun, RunsHeadlessWithAScriptAndWritesAScreenshot) {
    TempDir dir;
    // RIGHT moves from effect 0 to effect 1, DOWN from Rate to Burst, and PLUS raises it by one
    // step. The frames before and after give the scene time to start and to draw the change before
    // the picture and the dump are taken.
    writeFile(dir / "s.txt", "frames 20\nkey RIGHT\nkey DOWN\nkey PLUS\nframes 20\nscreenshot " +
                                 (dir / "p.png").string() + "\ndump\n");
    // The profile lies in the temporary folder too, so the run leaves the user's own settings
    // untouched.
    const auto r = runHexpop(dir, {"--headless", "--particles", "--profile", (dir / "profile").string(), "--script",
                                   (dir / "s.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r);
    // The script dumps once, so exactly one line of JSON is expected.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("scene"), "particles");
    const auto& p = lines[0].at("particles");
    EXPECT_EQ(p.at("effect"), std::string(hexpop::particleEffects()[1].name));
    EXPECT_EQ(p.at("setting"), "Burst");
    EXPECT_EQ(p.at("values").at("Burst"), "10") << "PotSplash sends 8, and one press of + adds 2";
    // A size above 1000 bytes rules out an empty or barely begun image; what the picture shows is
    // not checked.
    EXPECT_GT(std::filesystem::file_size(dir / "p.png"), 1000u);
}

} // namespace
