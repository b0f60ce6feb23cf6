/*
 * Checks the draw lists that the UI system builds from canvases: which graphics appear and in what
 * order, with what colours, clips, meshes and text lines. A test sets up elements through UiWorld,
 * steps once so that layout takes in the changes, builds the lists and compares them with numbers
 * worked out by hand. Build and First do this for the main canvas, while the tests with several
 * canvases step and call BuildDrawLists themselves. Screen coordinates grow upwards, so the top of
 * a rect is its y plus its height.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CustomGraphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

// The area the triangles of a mesh item cover, in screen pixels.
float MeshArea(const UiDrawItem& item) {
  // Adds half the absolute cross product of two edges per triangle, so the winding does not matter
  // but overlapping triangles count twice. A 100 x 50 quad gives 2500 + 2500 = 5000. An empty mesh
  // gives 0.
  float area = 0;
  for (size_t i = 0; i + 2 < item.indices.size(); i += 3) {
    Vector3 a = item.vertices[item.indices[i]].position;
    Vector3 b = item.vertices[item.indices[i + 1]].position;
    Vector3 c = item.vertices[item.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

std::vector<std::string> Names(const UiDrawList& list) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : list.items) {
    names.push_back(item.source->Owner().Name());
  }
  return names;
}

class DrawListTest : public ::testing::Test {
 protected:
  // The step must come first: changes made by the test since the last frame are laid out before
  // the list is built.
  UiDrawList Build() {
    ui.Step();
    return ui.ui.BuildDrawList(*ui.canvas);
  }
  // A copy: the list it came from is gone after the call.
  UiDrawItem First() {
    UiDrawList list = Build();
    EXPECT_FALSE(list.items.empty());
    // Falls back to an empty item, because a fatal assertion cannot be used in a function that
    // returns a value and the index would be out of range.
    return list.items.empty() ? UiDrawItem{} : list.items[0];
  }
  UiWorld ui;
};

TEST_F(DrawListTest, HierarchyOrderParentsBeforeChildren) {
  SceneObject& a = ui.Panel("a", {0, 0, 10, 10});
  ui.Panel("a1", {0, 0, 5, 5}, &a.transform);
  ui.Panel("b", {0, 0, 10, 10});
  // An element without a graphic and an inactive panel both exist in the hierarchy but add no
  // item.
  ui.Element("no graphic", {0, 0, 10, 10});
  SceneObject& hidden = ui.Panel("hidden", {0, 0, 10, 10});
  hidden.SetActive(false);
  UiDrawList list = Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "a1", "b"}));
  EXPECT_EQ(list.renderMode, CanvasRenderMode::SCREEN_OVERLAY);
  // Moving a parent takes its child along, so "a1" still follows "a" directly.
  a.transform.SetAsLastSibling();
  EXPECT_EQ(Names(Build()), (std::vector<std::string>{"b", "a", "a1"}));
}

TEST_F(DrawListTest, ScreenRectsAndColoursWithOpacityGroupsAndStates) {
  SceneObject& group = ui.Element("group", {0, 0, 800, 600});
  CanvasGroup& outer = group.AddComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  SceneObject& row = ui.Panel("row", {100, 200, 50, 20}, &group.transform);
  row.AddComponent<CanvasGroup>().alpha = 0.9f;
  row.GetComponent<Image>()->color = {1, 0, 0, 0.8f};
  Button& button = row.AddComponent<Button>();
  UiDrawList list = Build();
  ASSERT_EQ(list.items.size(), 1u);
  const UiDrawItem& item = list.items[0];
  EXPECT_EQ(item.screenBounds, (Rect{100, 200, 50, 20}));
  // Opacity multiplies down the tree: 0.8 of the image, 0.5 of the outer group and 0.9 of the
  // row's own group make 0.36.
  EXPECT_NEAR(item.color.a, 0.8f * 0.5f * 0.9f, 1e-5f);
  EXPECT_EQ(item.color.r, 1);
  EXPECT_NEAR(MeshArea(item), 1000, 1e-2f);
  EXPECT_NEAR(item.vertices[0].color.a, item.color.a, 1e-5f);
  EXPECT_EQ(row.GetComponent<Image>()->color.a, 0.8f) << "the graphic's own colour is untouched";

  button.interactable = false;
  UiDrawItem disabled = First();
  EXPECT_NEAR(disabled.color.r, button.colors.disabled.r, 1e-5f);
  // The tint of the disabled state is one more factor on top of the groups. Red equals the tint
  // alone, as the image's red is 1.
  EXPECT_NEAR(disabled.color.a, 0.8f * 0.5f * 0.9f * button.colors.disabled.a, 1e-5f);

  outer.alpha = 0;
  EXPECT_TRUE(Build().items.empty()) << "a fully transparent group draws nothing";
}

TEST_F(DrawListTest, MasksClipTheirChildrenNotThemselves) {
  SceneObject& outerMask = ui.Panel("outer", {100, 100, 300, 300});
  outerMask.AddComponent<Mask>();
  SceneObject& innerMask = ui.Panel("inner", {50, 50, 100, 400}, &outerMask.transform);
  innerMask.AddComponent<Mask>().shape = UiClipShape::ELLIPSE;
  ui.Panel("leaf", {0, 0, 500, 500}, &innerMask.transform);
  UiDrawList list = Build();
  ASSERT_EQ(list.items.size(), 3u);
  // A mask does not clip its own graphic: the outer panel is free, and the inner one is clipped by
  // the outer mask alone.
  EXPECT_FALSE(list.items[0].clipped);
  ASSERT_TRUE(list.items[1].clipped);
  EXPECT_EQ(list.items[1].clipRect, (Rect{100, 100, 300, 300}));
  const UiDrawItem& leaf = list.items[2];
  ASSERT_EQ(leaf.clips.size(), 2u);
  EXPECT_EQ(leaf.clips[1].shape, UiClipShape::ELLIPSE);
  // The outer mask spans 100 to 400 on both axes. The inner one starts 50 further in and spans 150
  // to 250 by 150 to 550, so the overlap ends at 400 in height. The rect is only the bounds of the
  // overlap; the ellipse is found in the list of clips.
  EXPECT_EQ(leaf.clipRect, Rect::MinMaxRect(150, 150, 250, 400));

  // Hiding the mask's graphic removes only its own item; the leaf below it is still drawn.
  innerMask.GetComponent<Mask>()->showMaskGraphic = false;
  EXPECT_EQ(Names(Build()), (std::vector<std::string>{"outer", "leaf"}));
}

TEST_F(DrawListTest, FilledImagesCoverTheirFillAmount) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expectedArea;  // of a 100 x 50 image
  };
  // Each expected area is the fill amount times the full 5000: 0.3 gives 1500 and 0.25 gives 1250,
  // whatever the origin or direction.
  const Case cases[] = {
      {FillMethod::HORIZONTAL, 0, true, 0.3f, 1500},
      {FillMethod::HORIZONTAL, 1, true, 0.3f, 1500},
      {FillMethod::VERTICAL, 0, true, 0.5f, 2500},
      {FillMethod::RADIAL_360, 0, true, 0.5f, 2500},
      {FillMethod::RADIAL_360, 2, false, 0.25f, 1250},
      {FillMethod::RADIAL_360, 0, true, 0, 0},
      {FillMethod::RADIAL_180, 0, true, 0.5f, 2500},
      {FillMethod::RADIAL_90, 0, true, 1, 5000},
      {FillMethod::RADIAL_90, 2, false, 0.5f, 2500},
  };
  SceneObject& o = ui.Panel("bar", {0, 0, 100, 50});
  Image& image = *o.GetComponent<Image>();
  image.type = ImageType::FILLED;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
    UiDrawList list = Build();
    // An amount of 0 still yields an item, whose mesh covers no area.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(MeshArea(list.items[0]), c.expectedArea, 1)
        << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
  }
  // Horizontal from the right keeps the right part, with the matching texture part.
  image.fillMethod = FillMethod::HORIZONTAL;
  image.fillOrigin = 1;
  image.SetFillAmount(0.25f);
  UiDrawItem item = First();
  // Starts above any coordinate in the mesh, so the first vertex always replaces it.
  float minX = 1e9f, minU = 1e9f;
  for (const UiVertex& v : item.vertices) {
    minX = std::min(minX, v.position.x);
    minU = std::min(minU, v.uv.x);
  }
  // A quarter of 100 px kept on the right starts at x = 75, and the texture starts at 0.75 to
  // match, so the picture is cut and not squeezed.
  EXPECT_NEAR(minX, 75, 1e-3f);
  EXPECT_NEAR(minU, 0.75f, 1e-5f);
  // Amounts above 1 are clamped when they are set.
  image.SetFillAmount(3);
  EXPECT_EQ(image.FillAmount(), 1);
}

TEST_F(DrawListTest, PreserveAspectFitsTheSpriteInTheRect) {
  SceneObject& o = ui.Panel("avatar", {0, 0, 200, 100});
  Image& image = *o.GetComponent<Image>();
  // A square sprite in a 200 x 100 rect is limited by the height to 100 x 100, which leaves (200 -
  // 100) / 2 = 50 px on each side.
  image.sprite = Sprite::Whole("avatars/1", 64, 64);
  image.preserveAspect = true;
  UiDrawItem item = First();
  EXPECT_EQ(item.texture, "avatars/1");
  EXPECT_NEAR(MeshArea(item), 100 * 100, 1e-2f);
  EXPECT_NEAR(item.vertices[0].position.x, 50, 1e-3f) << "centred";
}

TEST_F(DrawListTest, TextLinesAreLaidOutByTheMeasurer) {
  SceneObject& o = ui.Element("label", {100, 100, 60, 60});
  Text& text = o.AddComponent<Text>();
  text.fontSize = 10;  // monospace: 5 px per character, lines 12 px
  text.text = "one two three";
  text.alignment = TextAnchor::UPPER_RIGHT;
  UiDrawList list = Build();
  ASSERT_EQ(list.items.size(), 1u);
  const UiDrawItem& item = list.items[0];
  EXPECT_EQ(item.kind, UiDrawKind::TEXT);
  EXPECT_EQ(item.fontSize, 10);
  // "one two" takes 35 px, and with " three" it would take 13 x 5 = 65, more than the 60
  // available.
  ASSERT_EQ(item.lines.size(), 2u) << "wrapped at 60 px";
  EXPECT_EQ(item.lines[0].text, "one two");
  EXPECT_EQ(item.lines[1].text, "three");
  // Right alignment puts the end of the 35 px line on the right edge at 160. The baseline lies 9
  // px, the ascent, below the top at 160.
  EXPECT_NEAR(item.lines[0].origin.x, 160 - 35, 1e-3f);
  EXPECT_NEAR(item.lines[0].origin.y, 160 - 9, 1e-3f) << "top minus ascent";
  EXPECT_NEAR(item.lines[1].origin.y, 160 - 9 - 12, 1e-3f);

  text.alignment = TextAnchor::MIDDLE_CENTER;
  text.text = "a\nbb";
  UiDrawItem centred = First();
  ASSERT_EQ(centred.lines.size(), 2u);
  // The rect is centred on x = 130, and "bb" is 10 px wide, so it starts 5 px to the left of that.
  EXPECT_NEAR(centred.lines[1].origin.x, 130 - 5, 1e-3f);
  // Two lines (24 px) centred on y = 130: top at 142.
  EXPECT_NEAR(centred.lines[0].origin.y, 142 - 9, 1e-3f);
  // The preferred width is that of the widest line, "bb", and the height is two lines of 12 px.
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 10);
  EXPECT_FLOAT_EQ(text.PreferredHeight(), 24);

  text.text = "1\n2\n3\n4\n5\n6";
  // Five lines of 12 px fill the 60 px height exactly, and the sixth is dropped unless overflow is
  // allowed.
  EXPECT_EQ(First().lines.size(), 5u) << "lines past the height are cut";
  text.verticalOverflow = VerticalWrapMode::OVERFLOW;
  EXPECT_EQ(First().lines.size(), 6u);
}

// Fit to the box: a word wider than the rect or lines past its height overflow; best fit shrinks
// the font until the text fits, never below its minimum.
TEST_F(DrawListTest, TextFitsItsRectOrShrinksToFit) {
  // Room for 12 characters across and two lines down.
  SceneObject& o = ui.Element("label", {0, 0, 60, 24});
  Text& text = o.AddComponent<Text>();
  text.fontSize = 10;  // monospace: 5 px per character, lines 12 px
  struct Case {
    const char* text;
    bool fits;
  };
  // The six words wrap to "one two", "three four" and "five six", 36 px against a height of 24.
  // The long word needs 85 px and has no place to break. Empty text fits.
  for (const Case& c : {Case{"one two", true}, Case{"one two six", true},
                        Case{"one two three four five six", false},
                        Case{"Fahrertuerwarnung", false}, Case{"", true}}) {
    text.text = c.text;
    EXPECT_EQ(text.Fits(), c.fits) << c.text;
  }
  text.text = "Fahrertuerwarnung";  // 17 characters: fits 60 px from size 7 down
  text.bestFit = true;
  text.minFontSize = 6;
  // A character is half the font size wide, so 17 of them take 59.5 px at size 7 and 68 px at size
  // 8.
  EXPECT_EQ(text.DrawnFontSize(), 7);
  EXPECT_TRUE(text.Fits());
  EXPECT_NEAR(First().fontSize, 7, 1e-4f);
  text.minFontSize = 8;
  EXPECT_EQ(text.DrawnFontSize(), 8);
  EXPECT_FALSE(text.Fits()) << "the minimum stands, and the overflow shows";
}

TEST_F(DrawListTest, TextOutlineScalesWithTheCanvasAndFades) {
  ui.canvas->constantScaleFactor = 2;
  SceneObject& o = ui.Element("label", {10, 10, 100, 20});
  Text& text = o.AddComponent<Text>();
  text.text = "hi";
  EXPECT_EQ(First().outlineWidth, 0) << "no outline unless asked";
  text.outlineWidth = 1.5f;
  text.outlineColor = {0, 0, 0, 0.8f};
  text.color = {1, 1, 1, 0.5f};
  UiDrawItem item = First();
  // The width follows the canvas scale, 1.5 x 2 = 3, and the outline fades with the text, 0.8 x
  // 0.5 = 0.4.
  EXPECT_NEAR(item.outlineWidth, 3, 1e-4f);
  EXPECT_NEAR(item.outlineColor.a, 0.4f, 1e-4f);
}

TEST_F(DrawListTest, TextScalesWithTheCanvas) {
  ui.canvas->constantScaleFactor = 2;
  SceneObject& o = ui.Element("label", {10, 10, 100, 20});
  Text& text = o.AddComponent<Text>();
  text.text = "hi";
  UiDrawItem item = First();
  // The font size is left at its default, which a scale of 2 doubles to 28. At half the size per
  // character, the two letters of "hi" are 28 px wide as well.
  EXPECT_NEAR(item.fontSize, 28, 1e-4f);
  EXPECT_NEAR(item.lines[0].origin.x, 20, 1e-3f);
  EXPECT_NEAR(item.lines[0].width, 28, 1e-3f);
}

TEST_F(DrawListTest, CustomGraphicRebuildsOnlyWhenDirtyOrResized) {
  SceneObject& o = ui.Element("path", {0, 0, 100, 100});
  CustomGraphic& g = o.AddComponent<CustomGraphic>();
  int points = 2;
  // Captures the point count by reference, so a later change to it shows only when the callback
  // runs again. Each quad adds 4 vertices: 2 points give 8 and 3 give 12.
  g.SetRebuild([&](UiMesh& mesh, const Rect& rect) {
    for (int i = 0; i < points; ++i) {
      float x = rect.x + rect.width * static_cast<float>(i) / static_cast<float>(points);
      mesh.AddQuad({x, rect.y, 2, 2}, {0, 0, 1, 1}, Color::White());
    }
  });
  g.color = Color::Green();
  EXPECT_EQ(First().vertices.size(), 8u);
  Build();
  // Two builds with nothing changed run the callback once.
  EXPECT_EQ(g.RebuildCount(), 1);
  points = 3;
  EXPECT_EQ(First().vertices.size(), 8u) << "cached until marked dirty";
  g.SetDirty();
  UiDrawList list = Build();
  EXPECT_EQ(list.items[0].vertices.size(), 12u);
  // The callback emits white, and the graphic's colour is multiplied in afterwards.
  EXPECT_EQ(list.items[0].vertices[0].color, Color::Green());
  // A new size alone triggers the third rebuild, without SetDirty, since the points are placed
  // from the rect.
  o.GetComponent<RectTransform>()->SetSizeDelta({50, 50});
  Build();
  EXPECT_EQ(g.RebuildCount(), 3);
}

TEST_F(DrawListTest, OverridingCanvasesAndWorldCanvasesGetListsOfTheirOwn) {
  SceneObject& popup = ui.Element("popup", {0, 0, 100, 100});
  Canvas& popupCanvas = popup.AddComponent<Canvas>();
  // With its own sorting, the popup leaves the list of the main canvas, which then holds only
  // "base".
  popupCanvas.overrideSorting = true;
  popupCanvas.sortingOrder = 10;
  popup.AddComponent<Image>();
  ui.Panel("base", {0, 0, 10, 10});
  SceneObject& tag = ui.world.Create("name tag");
  Canvas& tagCanvas = tag.AddComponent<Canvas>();
  tagCanvas.renderMode = CanvasRenderMode::WORLD_SPACE;
  tagCanvas.sortingOrder = -1;
  tag.transform.SetPosition({10, 2, 30});
  tag.transform.SetLocalScale({0.01f, 0.01f, 0.01f});
  tagCanvas.Rect().SetSizeDelta({200, 50});
  SceneObject& label = ui.world.Create("label", &tag.transform);
  label.AddComponent<RectTransform>().SetLayout(RectLayout::Stretch());
  label.AddComponent<Text>().text = "Racer";
  ui.Step();
  std::vector<UiDrawList> lists = ui.ui.BuildDrawLists();
  ASSERT_EQ(lists.size(), 3u);
  // Lists come in sorting order: the tag at -1 precedes the main canvas, and the popup at 10
  // follows it.
  EXPECT_EQ(lists[0].canvas, &tagCanvas);
  EXPECT_EQ(lists[0].renderMode, CanvasRenderMode::WORLD_SPACE);
  EXPECT_EQ(lists[1].canvas, ui.canvas);
  EXPECT_EQ(Names(lists[1]), std::vector<std::string>{"base"});
  EXPECT_EQ(lists[2].canvas, &popupCanvas);
  // World-space corners: a 2 m x 0.5 m plate centred on its object.
  const UiDrawItem& tagItem = lists[0].items[0];
  // At a scale of 0.01 the 200 x 50 canvas is 2 x 0.5 in the world, so its lower left corner is
  // (10 - 1, 2 - 0.25, 30).
  EXPECT_TRUE(Vector3::ApproxEqual(tagItem.corners[0], {9, 1.75f, 30}, 1e-4f));
  // World canvases scale the font by the object, so the default size of 14 becomes 0.14.
  EXPECT_NEAR(tagItem.fontSize, 0.14f, 1e-5f);
  // World-space canvases take no screen hits.
  EXPECT_EQ(ui.ui.RaycastAll({400, 300}).size(), 0u);
}

// A plate on a car that has turned: its text runs along the plate, not along world x.
TEST_F(DrawListTest, TextOnATurnedWorldCanvasRunsAlongTheCanvas) {
  SceneObject& plate = ui.world.Create("plate");
  Canvas& canvas = plate.AddComponent<Canvas>();
  canvas.renderMode = CanvasRenderMode::WORLD_SPACE;
  plate.transform.SetPosition({10, 1, 30});
  // A quarter turn about y carries the plate's own x axis to world -z and leaves its y axis
  // upright, which the line's directions below must show.
  plate.transform.SetEulerAngles({0, 90, 0});
  plate.transform.SetLocalScale({0.005f, 0.005f, 0.005f});
  canvas.Rect().SetSizeDelta({100, 20});
  SceneObject& label = ui.world.Create("number", &plate.transform);
  label.AddComponent<RectTransform>().SetLayout(RectLayout::Stretch());
  label.AddComponent<Text>().text = "CD 2027";
  ui.Step();
  std::vector<UiDrawList> lists = ui.ui.BuildDrawLists();
  // Looks the list up by its canvas, because the main canvas of UiWorld can have a list here too.
  auto list = std::find_if(lists.begin(), lists.end(),
                           [&](const UiDrawList& l) { return l.canvas == &canvas; });
  ASSERT_NE(list, lists.end());
  ASSERT_FALSE(list->items.empty());
  ASSERT_FALSE(list->items[0].lines.empty());
  const UiTextLine& line = list->items[0].lines[0];
  EXPECT_TRUE(Vector3::ApproxEqual(line.right, {0, 0, -1}, 1e-4f));
  EXPECT_TRUE(Vector3::ApproxEqual(line.up, {0, 1, 0}, 1e-4f));
  // The turned plate extends along z only, so the start of the line keeps the plate's x of 10.
  EXPECT_NEAR(line.origin.x, 10, 1e-3f) << "the line starts on the plate";
}

}  // namespace
}  // namespace engine
