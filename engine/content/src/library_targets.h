#pragma once
// Reference targets any content file may name: templates and assets, by id, from the library.
#include "engine/content/content_library.h"
#include "json_field_reader.h"

namespace engine {

class LibraryTargets : public ReferenceTargets {
public:
  // Faults inside the files of templates and assets loaded on the way go to `errors`.
  LibraryTargets(ContentLibrary& contentLibrary, World& targetWorld, ContentErrors& sink)
      : library(contentLibrary), world(targetWorld), errors(sink) {}

  // Asset files hold no objects; a file with objects overrides this.
  GameObject* ObjectAt(std::string_view path, std::string& problem) override {
    problem = "no object at '" + std::string(path) + "': an asset can name templates and assets only";
    return nullptr;
  }
  GameObject* SceneObjectAt(std::string_view scene, std::string_view path, std::string& problem) override {
    problem = "'" + std::string(path) + "' of scene '" + std::string(scene) +
              "': a file names objects of its own only (such references load only with a dump of the scenes)";
    return nullptr;
  }
  GameObject* TemplateById(std::string_view id, std::string& problem) override {
    Loaded<GameObject> loaded = library.LoadTemplate(id, world, errors);
    problem = std::move(loaded.status.detail);
    return loaded.value;
  }
  Asset* AssetById(std::string_view id, std::string& problem) override {
    Loaded<Asset> loaded = library.LoadAsset(id, world, errors);
    problem = std::move(loaded.status.detail);
    return loaded.value;
  }

protected:
  ContentLibrary& library;
  World& world;
  ContentErrors& errors;
};

}  // namespace engine
