/*
 * Checks how renderers and mesh filters share or copy their assets, how materials store
 * properties, and how bounds and visibility follow from the mesh and the object's state. Two tiles
 * start out with the same material and mesh, so a change made through one can be compared with
 * what the other still shows. The last test builds the same links from asset and scene files.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "tests/platform/engine/media/MediaFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class RendererTest : public TestSupport::MediaFixture {
protected:
    // Two tiles sharing one material, as a map builder lays them out.
    void SetUp() override {
        MediaFixture::SetUp();
        floor = Material::Create("Floor");
        floor->SetColor("_Emission", Color::black);
        // The box is given as centre and size: 2 wide, 1 high and 4 deep, standing on y = 0
        // because its centre is half its height up.
        tile = Mesh::Create("Tile", Bounds(glm::vec3(0, 0.5f, 0), glm::vec3(2, 1, 4)));
        // Taken by reference so that each new renderer is stored in the array; a plain copy would
        // leave the fixture's pointers null.
        for (MeshRenderer*& renderer : tiles) {
            GameObject* object = GameObject::Create("Tile");
            object->AddComponent<MeshFilter>()->set_sharedMesh(tile);
            renderer = object->AddComponent<MeshRenderer>();
            renderer->set_sharedMaterial(floor);
        }
    }

    std::shared_ptr<Material> floor;
    std::shared_ptr<Mesh>     tile;
    MeshRenderer*             tiles[2] = {nullptr, nullptr};
};

TEST_F(RendererTest, ReadingMaterialMakesACopyOnlyThisRendererShows) {
    // The read itself has a side effect: it replaces the shared material of this renderer with the
    // copy, so sharedMaterial returns the copy from here on.
    const std::shared_ptr<Material> own = tiles[0]->material();
    ASSERT_NE(own, floor);
    EXPECT_EQ(own->name(), "Floor (Instance)");
    EXPECT_EQ(tiles[0]->sharedMaterial(), own);
    EXPECT_EQ(tiles[0]->material(), own) << "later reads give the same copy";

    own->SetColor("_Emission", Color::white);
    EXPECT_EQ(floor->GetColor("_Emission"), Color::black);
    EXPECT_EQ(tiles[1]->sharedMaterial(), floor);

    // A glow gives the tile its shared material back at the end.
    tiles[0]->set_material(floor);
    EXPECT_EQ(tiles[0]->sharedMaterial(), floor);
    // Setting the material dropped the earlier copy from the renderer, so this read makes another
    // one. The test still holds the old copy in own, which keeps the two pointers distinct.
    EXPECT_NE(tiles[0]->material(), own) << "a new read copies the shared material again";
    EXPECT_EQ(floor->name(), "Floor");
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnce) {
    auto trim = Material::Create("Trim");
    // An empty slot stays empty, so the copied list keeps its length and the positions of its
    // materials.
    tiles[0]->set_sharedMaterials({floor, trim, nullptr});
    const auto copies = tiles[0]->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name(), "Floor (Instance)");
    EXPECT_EQ(copies[1]->name(), "Trim (Instance)");
    EXPECT_EQ(copies[2], nullptr);
    // The second read returns the same pointers, which shows that the first one stored its copies
    // in the renderer.
    EXPECT_EQ(tiles[0]->materials(), copies);
    EXPECT_EQ(tiles[0]->sharedMaterials(), copies);
}

TEST_F(RendererTest, MaterialPropertiesByNameAndTheMainColour) {
    floor->set_color(Color(0.5f, 0.25f, 1, 1));
    // The main colour is the property named _Color, so either way of access reads the same value;
    // mainTexture stands in the same relation to _MainTex.
    EXPECT_EQ(floor->GetColor("_Color"), Color(0.5f, 0.25f, 1, 1));
    floor->SetFloat("_Glossiness", 0.75f);
    floor->SetTexture("_MainTex", Texture2D::Create("Planks", 256, 128));
    EXPECT_TRUE(floor->HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(floor->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(floor->mainTexture()->width(), 256);
    EXPECT_FALSE(floor->HasProperty("_Metallic"));

    LogCapture log;
    // A missing property gives 0 and logs an error that names the material, the shader and the
    // property.
    EXPECT_FLOAT_EQ(floor->GetFloat("_Metallic"), 0.0f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Material 'Floor' with Shader 'Standard' doesn't have a float property '_Metallic'"));

    // The copy takes the values of this moment: it keeps 0.75 after the source is set to 0.
    const auto copy = Material::Create(*floor);
    floor->SetFloat("_Glossiness", 0.0f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(copy->color(), Color(0.5f, 0.25f, 1, 1));
}

TEST_F(RendererTest, BoundsFollowTheMeshPlacedTurnedAndScaledInTheWorld) {
    Transform* placement = tiles[0]->transform();
    placement->set_position(glm::vec3(10, 0, 0));
    placement->set_rotation(Quaternion::Euler(0, 90, 0));
    placement->set_localScale(glm::vec3(1, 3, 1));
    const Bounds world = tiles[0]->bounds();
    // The 2 x 1 x 4 box stands three times as tall and, turned a quarter, lies 4 along x and 2 along z.
    EXPECT_NEAR(world.center.x, 10, 1e-5);
    // The mesh centre is 0.5 up, and the threefold height scale lifts it to 1.5. The turn about
    // the vertical axis leaves x at the object's 10.
    EXPECT_NEAR(world.center.y, 1.5f, 1e-5);
    EXPECT_NEAR(world.size().x, 4, 1e-5);
    EXPECT_NEAR(world.size().y, 3, 1e-5);
    EXPECT_NEAR(world.size().z, 2, 1e-5);
    // Local bounds are those of the mesh alone, without the object's position, turn or scale.
    EXPECT_EQ(tiles[0]->localBounds(), tile->bounds());
}

TEST_F(RendererTest, VisibleWhileEnabledActiveAndGivenAMesh) {
    EXPECT_TRUE(tiles[0]->isVisible());
    tiles[0]->set_enabled(false);
    EXPECT_FALSE(tiles[0]->isVisible());
    // The renderer stays enabled here; losing the mesh alone hides it and shrinks its bounds to
    // size zero.
    tiles[1]->GetComponent<MeshFilter>()->set_sharedMesh(nullptr);
    EXPECT_FALSE(tiles[1]->isVisible());
    EXPECT_EQ(tiles[1]->bounds().size(), glm::vec3(0));
}

TEST_F(RendererTest, MeshFilterCopiesOnReadAndASkinHoldsItsOwnMesh) {
    MeshFilter* filter = tiles[0]->GetComponent<MeshFilter>();
    // As with materials, reading the mesh puts a copy into this filter, while the other tile keeps
    // the shared one.
    const auto  own = filter->mesh();
    EXPECT_EQ(own->name(), "Tile Instance");
    EXPECT_EQ(filter->sharedMesh(), own);
    EXPECT_EQ(tiles[1]->GetComponent<MeshFilter>()->sharedMesh(), tile);

    auto* skin = GameObject::Create("Player")->AddComponent<SkinnedMeshRenderer>();
    // A skinned renderer needs no mesh filter, but it is not visible until it has a mesh of its
    // own.
    EXPECT_FALSE(skin->isVisible());
    skin->set_sharedMesh(Mesh::Create("Skin_Punk", Bounds(glm::vec3(0, 1, 0), glm::vec3(1, 2, 1))));
    EXPECT_TRUE(skin->isVisible());
    EXPECT_NEAR(skin->bounds().max().y, 2, 1e-6);
}

TEST_F(RendererTest, RenderersFromASceneNameTheirMeshesAndMaterials) {
    // Names form a chain: the scene names the mesh Machine and the material Wood, and Wood names
    // the texture Planks. Each resolves to a file below resources, so the files are written before
    // the scene is loaded.
    WriteContent("resources/Planks.json", R"({"type": "Texture2D", "fields": {"width": 64, "height": 32}})");
    WriteContent("resources/Wood.json", R"({"type": "Material", "fields": {"shader": "Mobile/Diffuse",
        "color": [1, 0, 0], "floats": [{"name": "_Glossiness", "value": 0.25}],
        "textures": [{"name": "_MainTex", "texture": "Planks"}]}})");
    WriteContent("resources/Machine.json",
                 R"({"type": "Mesh", "fields": {"center": [0, 1, 0], "size": [2, 2, 2]}})");
    WriteContent("scenes/centre.json", R"({"objects": [{"name": "Machine", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Machine"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Wood"]}}]}]})");
    SceneManager::LoadSceneNow("centre");
    auto*      machine = GameObject::Find("Machine")->GetComponent<MeshRenderer>();
    const auto wood = machine->sharedMaterial();
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->shader(), "Mobile/Diffuse");
    // The file gives three colour numbers, and the result equals opaque red, so a left-out alpha
    // counts as 1.
    EXPECT_EQ(wood->color(), Color::red);
    EXPECT_FLOAT_EQ(wood->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(wood->mainTexture()->height(), 32);
    // The mesh centre lies 1 up and its height is 2, so the top is at 1 + 1 = 2 with the object at
    // the origin.
    EXPECT_NEAR(machine->bounds().max().y, 2, 1e-6);

    GameObject* copy = Instantiate(machine->gameObject());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), wood)
        << "the asset is shared, not copied";
}

}  // namespace
