// Every text of the game fits in every language: each dialog, shop, help page, the level's display, the
// map and the title screen, in the pseudo-language and every shipped language, in a 540x960 and a
// 360x640 window. Measured on the laid-out boxes with the real fonts: a label that does not fit at its
// smallest size, ink outside its box, two texts that overlap, or a text under a button it does not
// belong to fails the test.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/ui/FakeBackend.h"
#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "platform/Translate.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/view/RenderSystem.h"
#include "support/ShotFixture.h"
#include "ui/AnimationManager.h"
#include "ui/BoostShop.h"
#include "ui/Tutorial.h"

using namespace scenario;

namespace {

// Records what is drawn, measuring text with the real fonts (as the window and the headless runs do).
class MeasuringBackend : public hx::testing::FakeBackend {
public:
    // The software renderer may not be available, in which case real_ is null and measuring falls
    // back to the fake's own figures. Those say nothing about real fonts, so callers check
    // measuresForReal() first.
    MeasuringBackend(int w, int h) : FakeBackend(w, h), real_(hx::createSoftwareBackend(w, h)) {}
    hx::Vec2f measureText(std::string_view text, float pixelSize, bool bold) override {
        return real_ ? real_->measureText(text, pixelSize, bold) : FakeBackend::measureText(text, pixelSize, bold);
    }
    bool measuresForReal() const { return real_ != nullptr; }

private:
    // Used for measuring alone; draw calls still go to the fake, which records them in its texts
    // list.
    std::unique_ptr<hx::RenderBackend> real_;
};

// Edges in window pixels with y growing downwards, so t is smaller than b.
struct Box {
    float l, t, r, b;
    // The shared width and the shared height must both exceed the slack. Spans 0-100 and 99-200
    // share 1 pixel, which a slack of 1.5 lets pass; for boxes that are apart the difference is
    // negative.
    bool overlaps(const Box& o, float slack) const {
        return std::min(r, o.r) - std::max(l, o.l) > slack && std::min(b, o.b) - std::max(t, o.t) > slack;
    }
};

// The ink box of a drawn text: measured at the size it was drawn, placed by its anchor and alignment.
Box inkOf(const hx::TextDraw& t, hx::RenderBackend& measure) {
    hx::Vec2f size = measure.measureText(t.text, t.pixelSize, t.bold);
    // The outline is drawn around the glyphs, so it widens the ink on both sides. A centred text
    // measuring 100 x 20 with an outline of 2 becomes 104 x 24; anchored at (200, 50) it covers
    // 148-252 across and 38-62 down.
    size.x += 2 * t.outlineWidth;
    size.y += 2 * t.outlineWidth;
    // The anchor's x is the left edge, the right edge or the middle of the text, depending on its
    // alignment; its y is the vertical middle in each case.
    const float left = t.align == hx::TextAlign::Left    ? t.anchor.x
                       : t.align == hx::TextAlign::Right ? t.anchor.x - size.x
                                                         : t.anchor.x - size.x / 2;
    return {left, t.anchor.y - size.y / 2, left + size.x, t.anchor.y + size.y / 2};
}

// A recorded draw is matched to its object by its box. Half a pixel of difference is allowed for
// rounding between layout and drawing.
bool sameBox(const hx::TextDraw& t, const hx::PixelRect& r) {
    return std::abs(t.boxTopLeft.x - r.left) < 0.5f && std::abs(t.boxTopLeft.y - r.top) < 0.5f &&
           std::abs(t.boxSize.x - r.width) < 0.5f && std::abs(t.boxSize.y - r.height) < 0.5f;
}

// The search starts at the object itself, so a text placed on the button object counts as
// belonging to that button.
bool isBelow(const hx::GameObject* o, const hx::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Collects parents before children. An inactive object ends the descent, so nothing beneath a
// closed panel is examined.
void activeBelow(hx::GameObject& o, std::vector<hx::GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (auto* c : o.children()) activeBelow(*c, out);
}

// What is wrong with the texts under `root` in the frame drawn to `backend`, one line per fault.
std::vector<std::string> textProblems(hx::Engine& e, hx::GameObject& root, MeasuringBackend& backend) {
    auto& ui = e.system<hx::UiSystem>();
    std::vector<hx::GameObject*> objects;
    activeBelow(root, objects);
    // Holds pointers into the backend's recorded texts, so it is valid just as long as nothing
    // more is drawn to that backend.
    struct Shown {
        const hx::GameObject* object;
        const hx::TextDraw* draw;
        Box ink;
    };
    std::vector<Shown> shown;
    std::vector<std::pair<const hx::GameObject*, Box>> buttons;
    for (auto* o : objects) {
        // An object without a screen rectangle has no place in the window to compare, so it is
        // left out.
        auto rect = ui.screenRect(*o);
        if (!rect) continue;
        // A button that cannot be pressed is not collected, so text running across it is not
        // reported.
        if (auto* b = o->getComponent<hx::UiButton>(); b && b->interactable)
            buttons.push_back({o, {rect->left, rect->top, rect->right(), rect->bottom()}});
        auto* t = o->getComponent<hx::UiText>();
        // Texts that are switched off, empty or fully transparent leave no ink and cannot collide
        // with anything.
        if (!t || !t->enabled() || t->shown().empty() || t->color.a <= 0) continue;
        auto it = std::find_if(backend.texts.begin(), backend.texts.end(),
                               [&](const hx::TextDraw& d) { return sameBox(d, *rect); });
        if (it == backend.texts.end()) continue; // not drawn (hidden by its own graphic switch)
        shown.push_back({o, &*it, inkOf(*it, backend)});
    }
    std::vector<std::string> out;
    // Finding nothing is itself a problem; otherwise a panel that failed to open would pass
    // without a single check.
    if (shown.empty()) out.push_back("no text was found to check (" + root.name() + ")");
    auto name = [](const Shown& s) {
        std::string text = s.draw->text;
        std::replace(text.begin(), text.end(), '\n', '|'); // one line per problem
        return "\"" + text + "\" (" + s.object->name() + ")";
    };
    for (const auto& s : shown) {
        const hx::TextDraw& d = *s.draw;
        const Box box{d.boxTopLeft.x, d.boxTopLeft.y, d.boxTopLeft.x + d.boxSize.x, d.boxTopLeft.y + d.boxSize.y};
        // The layout reports this itself: even at the lower size limit the text was still too
        // large. The ink check below is separate and can add a second line for the same text.
        if (!d.fits) out.push_back(name(s) + " does not fit its box even at its smallest size");
        // Allows 1.5 pixels on each side, so rounding and smoothed glyph edges do not count as
        // running out.
        const float slack = 1.5f;
        if (s.ink.l < box.l - slack || s.ink.r > box.r + slack || s.ink.t < box.t - slack || s.ink.b > box.b + slack) {
            std::ostringstream m;
            m << name(s) << " runs out of its box: ink " << s.ink.l << "," << s.ink.t << " - " << s.ink.r << ","
              << s.ink.b << " in " << box.l << "," << box.t << " - " << box.r << "," << box.b;
            out.push_back(m.str());
        }
    }
    // The inner index starts after the outer one, so a pair is reported once and no text is
    // compared with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].ink.overlaps(shown[j].ink, 1.5f))
                out.push_back(name(shown[i]) + " overlaps " + name(shown[j]));
    // Looks at geometry alone, not at drawing order, so a text that touches a foreign button is
    // reported whichever of the two lies on top.
    for (const auto& s : shown)
        for (const auto& [b, box] : buttons)
            if (!isBelow(s.object, b) && s.ink.overlaps(box, 1.5f))
                out.push_back(name(s) + " runs under the button " + b->name());
    return out;
}

// These values also become the test names, which may hold only letters, digits and underscores;
// hence pt_BR and zh_CN rather than forms with a hyphen.
const char* const kLanguages[] = {"en", "pseudo", "de", "fr", "es", "it", "pt_BR",
                                  "nl", "pl",     "ru", "uk", "tr", "ja", "zh_CN"};
// Both windows have the same 9:16 shape; the second is two thirds of the first, so texts meet the
// same layout with fewer pixels.
const struct { int w, h; } kSizes[] = {{540, 960}, {360, 640}};

class TextFit : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        // The catalogues and fonts come from the build folder, so the texts measured are those of
        // the present build and not of an installed copy.
        hx::i18n::setCatalogueFolders({HEXPOP_BUILD_LOCALE_DIR});
        hx::i18n::setFontFolders({HEXPOP_BUILD_FONT_DIR});
    }
    void TearDown() override {
        // The language is global to the process and would otherwise carry over into the next test.
        hx::i18n::use("en");
        ShotTest::TearDown();
    }

    // Draws a frame at w x h and collects the problems of the texts under `root`, each marked with
    // where it was seen.
    void look(hx::GameObject& root, const std::string& where, int w, int h) {
        // A new backend for each look, so the recorded texts belong to this one frame.
        MeasuringBackend backend(w, h);
        ASSERT_TRUE(backend.measuresForReal()) << "the software renderer measures the text";
        auto& rs = e().system<hx::RenderSystem>();
        // The size must be set before the frames run: they let the layout settle in the new
        // window, and only then is the picture recorded. Drawing straight away would measure boxes
        // of the previous size.
        rs.setViewport(w, h);
        frames(2);
        rs.renderTo(backend);
        for (auto& p : textProblems(e(), root, backend))
            problems_.push_back(hx::i18n::language() + " " + std::to_string(w) + "x" + std::to_string(h) + " " + where +
                                ": " + p);
    }
    // Opens a dialog, lets its opening finish, looks at it and closes it again.
    void lookAtDialog(hx::GameObject& d, const std::string& where, int w, int h) {
        AnimationManager::Show(d);
        // The dialog moves while it opens, so its boxes are compared only after 50 frames, when
        // the opening is over.
        frames(50);
        look(d, where, w, h);
        d.setActive(false);
        // Lets the closing take effect before the next dialog opens.
        frames(2);
    }
    hx::GameObject& canvas() { return named(ObjectNames::Canvas); }
    void freshScene(const char* scene) {
        // The runner is dropped before the engine is replaced, so it never refers to an engine
        // that is gone.
        runner_.reset();
        engine_ = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine_);
        // A fatal assertion leaves just this helper; the calling function carries on after it.
        ASSERT_TRUE(engine_->loadSceneNow(scene));
    }

    void lookAtLevel(int w, int h) {
        runner_.reset();
        start(nullptr, 1);
        withTaps();
        frames(30);
        // The pre-level panel has to be looked at before "play" is run, as the script then moves
        // on into the level.
        if (auto* pre = canvas().findChild(ObjectNames::PreTutorial)) look(*pre, "pre-level panel", w, h);
        run("play");
        frames(30);
        look(canvas(), "level display", w, h);
        if (auto* praise = canvas().findChild("Perfect")) {
            praise->setActive(true);
            auto* word = praise->findChild("Word")->getComponent<hx::UiText>();
            for (const char* english : {"GREAT!", "AMAZING!", "PERFECT!"}) {
                // The English word goes in with translation switched on, so the look measures the
                // word of the current language, not the English one.
                word->text = english;
                word->translate = true;
                look(*praise, std::string("praise ") + english, w, h);
            }
            praise->setActive(false);
        }
        for (auto* d : canvas().children()) {
            // Among the canvas's children, the ones with an AnimationManager are treated as
            // dialogs; the rest was covered by the look at the whole display.
            if (!d->getComponent<AnimationManager>() || d == &canvas()) continue;
            if (auto* shop = d->getComponent<BoostShop>()) {
                for (BoostType type :
                     {BoostType::FiveBallsBoost, BoostType::ColorBallBoost, BoostType::FireBallBoost}) {
                    // SetBoost() takes the place of AnimationManager::Show() here: it fills the
                    // shop for one kind of boost and opens it. The shop is closed again before the
                    // next kind.
                    shop->SetBoost(type);
                    frames(50);
                    look(*d, "boost shop " + std::to_string(int(type)), w, h);
                    d->setActive(false);
                    frames(2);
                }
                continue;
            }
            if (d->name() == "Tutorial") continue; // the pages are looked at on the map, in the book
            if (d->name() == ObjectNames::MenuComplete) {
                AnimationManager::Show(*d);
                frames(50);
                // The gem row is switched on by hand, so the dialog is measured with its fullest
                // content.
                if (auto* gems = d->findChild("Image/GemsWon")) {
                    gems->setActive(true);
                    auto* t = gems->findChild("Text")->getComponent<hx::UiText>();
                    t->text = hexpop::countText("+{} gem", "+{} gems", 3);
                    // countText() has already chosen the wording for three gems in the current
                    // language, so the label must not be translated a second time.
                    t->translate = false;
                }
                look(*d, "win dialog", w, h);
                d->setActive(false);
                frames(2);
                continue;
            }
            lookAtDialog(*d, d->name(), w, h);
        }
    }

    void lookAtMap(int w, int h) {
        freshScene("map");
        frames(30);
        look(canvas(), "map", w, h);
        for (auto* d : canvas().children()) {
            if (!d->getComponent<AnimationManager>() || d == &canvas()) continue;
            if (auto* book = d->getComponent<Tutorial>()) {
                AnimationManager::Show(*d);
                frames(50);
                for (int page = 0; page < Tutorial::kPages; ++page) {
                    // The book stays open while its pages change, so the opening is waited for
                    // once; the two frames inside look() settle each page.
                    book->ShowPage(page);
                    look(*d, "help page " + std::to_string(page + 1), w, h);
                }
                d->setActive(false);
                frames(2);
                continue;
            }
            lookAtDialog(*d, d->name(), w, h);
        }
    }

    void lookAtStart(int w, int h) {
        freshScene("start");
        frames(10);
        // Both panels lie over the title screen. Left open, their texts would be reported as
        // overlapping the title's, so they are closed first and then looked at one at a time.
        for (const char* panel : {"ConcentPanel", "Startgame"})
            if (auto* p = canvas().findChild(panel)) p->setActive(false);
        look(canvas(), "title screen", w, h);
        for (const char* panel : {"ConcentPanel", "Startgame"})
            if (auto* p = canvas().findChild(panel)) {
                p->setActive(true);
                frames(2);
                look(*p, panel, w, h);
                p->setActive(false);
            }
    }

    // Gathers the findings of all scenes and sizes, so one run names every problem instead of
    // stopping at the first.
    std::vector<std::string> problems_;
};

// Prints at most 40 lines and counts the rest: 43 problems give 40 lines and "... and 3 more".
std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size() && i < 40; ++i) out += "\n  " + lines[i];
    if (lines.size() > 40) out += "\n  ... and " + std::to_string(lines.size() - 40) + " more";
    return out;
}

class EveryLanguage : public TextFit, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryLanguage, EveryTextFitsItsBoxAndOverlapsNothingInBothWindowSizes) {
    // use() answers with the language it took up. Stopping on a difference keeps another
    // language's texts from being checked under this name.
    ASSERT_EQ(hx::i18n::use(GetParam()), GetParam());
    for (const auto& s : kSizes) {
        lookAtLevel(s.w, s.h);
        lookAtMap(s.w, s.h);
        lookAtStart(s.w, s.h);
    }
    EXPECT_TRUE(problems_.empty()) << problems_.size() << " problems:" << listed(problems_);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

// The check itself: one string made too long for its box is caught, in the box's own terms.
TEST_F(TextFit, OneStringTooLongForItsBoxIsCaught) {
    ASSERT_EQ(hx::i18n::use("de"), "de");
    lookAtMap(540, 960);
    // The unchanged map has to be free of problems first, so that whatever is reported later comes
    // from the changed caption.
    ASSERT_TRUE(problems_.empty()) << listed(problems_);
    // lookAtMap() leaves the map scene loaded with its dialogs closed, so the settings dialog can
    // be altered in place.
    hx::GameObject* settings = canvas().findChild("Settings");
    ASSERT_NE(settings, nullptr);
    auto* caption = settings->findChild("Image/Caption")->getComponent<hx::UiText>();
    caption->text = "Musikwiedergabelautstärkeneinstellungsmöglichkeiten";
    // Without this the caption would be treated as a key to translate rather than as the literal
    // text.
    caption->translate = false;
    lookAtDialog(*settings, "settings", 540, 960);
    // Fatal, because front() on an empty list below would be undefined.
    ASSERT_FALSE(problems_.empty()) << "the overlong caption is reported";
    EXPECT_NE(problems_.front().find("Musikwiedergabe"), std::string::npos) << listed(problems_);
    // For one text the "does not fit" line is added before the line about its ink, so it is the
    // one expected at the front.
    EXPECT_NE(problems_.front().find("does not fit"), std::string::npos) << listed(problems_);
}

// Text that wraps stays where its box is: a long sentence breaks into lines instead of running out.
TEST_F(TextFit, ALongSentenceWrapsToItsBoxAndShrinksOnlyWhenAWordIsTooWide) {
    MeasuringBackend backend(540, 960);
    ASSERT_TRUE(backend.measuresForReal());
    const auto wrapped =
        hx::UiText::layOut(backend, "Touch and drag to aim, then let go to shoot.", 24, 14, true, 0, 200, 200);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_EQ(wrapped.pixelSize, 24) << "wrapping alone was enough";
    // Two line breaks mean at least three lines.
    EXPECT_GE(std::count(wrapped.lines.begin(), wrapped.lines.end(), '\n'), 2);
    EXPECT_LE(wrapped.size.x, 200);
    const auto shrunk = hx::UiText::layOut(backend, "Datenschutzerklärung", 30, 18, true, 0, 260, 60);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_LT(shrunk.pixelSize, 30);
    EXPECT_GE(shrunk.pixelSize, 18);
    EXPECT_EQ(shrunk.lines.find('\n'), std::string::npos) << "one word is never broken";
    // Japanese has no spaces to break at, so the 120-pixel width can be kept at this size only by
    // breaking inside the sentence.
    const auto cjk = hx::UiText::layOut(backend, "支えのないボールは下のポットに落ちます。", 24, 14, true, 0, 120, 200);
    EXPECT_GE(std::count(cjk.lines.begin(), cjk.lines.end(), '\n'), 1) << "Japanese breaks between characters";
    EXPECT_EQ(cjk.lines.find("\n。"), std::string::npos) << "a full stop never starts a line";
    // One unbreakable word in 120 pixels: neither wrapping nor shrinking helps, so the layout has
    // to admit failure.
    const auto tooLong = hx::UiText::layOut(backend, "Musikwiedergabelautstärkeneinstellung", 30, 18, true, 0, 120, 60);
    EXPECT_FALSE(tooLong.fits);
    EXPECT_EQ(tooLong.pixelSize, 18) << "it stops at its floor";
}

} // namespace
