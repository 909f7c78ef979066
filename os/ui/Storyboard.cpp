/*
 * Keeps a process-wide table of scenes by storyboard name and identifier, and builds controllers
 * from it. A Storyboard object carries just its name and looks its entry up again on each call, so
 * several objects of one name share the same scenes. Instantiation finds the definition, runs its
 * factories and wakes the controller. The table is guarded by one mutex, which is released before
 * any factory runs.
 */
#include "os/ui/Storyboard.h"

#include <map>
#include <mutex>

#include "os/base/Log.h"
#include "os/ui/ViewController.h"

namespace os {

namespace {

struct StoryboardEntry {
    std::map<std::string, SceneDefinition> scenes;
    std::string initial;
};

struct Registry {
    // Guards boards. It isn't recursive, so no function may call another locking one while holding
    // it.
    std::mutex mutex;
    std::map<std::string, StoryboardEntry> boards;
};

Registry& registry() {
    // Created on first use, which lets static initialisers in other files register scenes, and
    // never deleted, so it outlives static destruction.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

Storyboard::Storyboard(std::string name) : name_(std::move(name)) {}

Ref<Storyboard> Storyboard::named(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Tests for the board's entry, not for scenes: setInitialScene alone creates one too.
    if (!r.boards.contains(name)) return nullptr;
    return make<Storyboard>(name);
}

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneDefinition scene) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Creates the board when needed. Registering an identifier again overwrites the definition in
    // place, so pointers from scene() then see the new content, while pointers to its old segue
    // templates dangle.
    r.boards[storyboard].scenes[identifier] = std::move(scene);
}

void Storyboard::setInitialScene(const std::string& storyboard, const std::string& identifier) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The identifier isn't checked here; an unknown one shows up as a logged error and nullptr at
    // instantiation.
    r.boards[storyboard].initial = identifier;
}

bool Storyboard::hasScene(const std::string& storyboard, const std::string& identifier) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.boards.find(storyboard);
    return it != r.boards.end() && it->second.scenes.contains(identifier);
}

std::vector<std::pair<std::string, std::string>> Storyboard::allScenes() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& [board, entry] : r.boards)
        for (const auto& scene : entry.scenes) all.emplace_back(board, scene.first);
    return all;
}

void Storyboard::removeAllScenes() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.boards.clear();
}

const SceneDefinition* Storyboard::scene(const std::string& identifier) const {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.boards.find(name_);
    if (it == r.boards.end()) return nullptr;
    auto s = it->second.scenes.find(identifier);
    // Entries are never erased while the program runs scenes (only by removeAllScenes in tests),
    // and std::map keeps element addresses stable across inserts.
    return s == it->second.scenes.end() ? nullptr : &s->second;
}

Ref<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) const {
    // The lock is already released when scene() returns, so the factories below may use the
    // registry themselves without deadlock.
    const SceneDefinition* s = scene(identifier);
    if (!s) {
        log(LogLevel::Error, "Storyboard '" + name_ + "' has no scene '" + identifier + "'");
        return nullptr;
    }
    // A scene without a factory gets a plain ViewController; a factory that returns null ends the
    // call with nullptr.
    Ref<ViewController> c = s->controller ? s->controller() : make<ViewController>();
    if (!c) return nullptr;
    // The storyboard link is set before the objects builder and awakeFromNib, so both can rely on
    // it. The scene's view builder isn't run here.
    c->setStoryboard(make<Storyboard>(name_), identifier);
    if (s->objects) s->objects(*c);
    c->awakeFromNib();
    return c;
}

Ref<ViewController> Storyboard::instantiateInitialViewController() const {
    std::string initial;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.boards.find(name_);
        if (it == r.boards.end()) return nullptr;
        // Copied out so that the lock ends with this block; the call below locks the same mutex
        // again.
        initial = it->second.initial;
    }
    if (initial.empty()) return nullptr;
    return instantiateViewControllerWithIdentifier(initial);
}

const SegueTemplate* Storyboard::segueTemplate(const std::string& sceneIdentifier, const std::string& segueIdentifier) const {
    const SceneDefinition* s = scene(sceneIdentifier);
    if (!s) return nullptr;
    for (const auto& t : s->segues)
        if (t.identifier == segueIdentifier) return &t;
    return nullptr;
}

Ref<ViewController> Storyboard::makeDestination(const SegueTemplate& segue) const {
    // A factory takes precedence over a scene identifier. Its controller is returned as it is,
    // without the storyboard link or awakeFromNib from here.
    if (segue.makeDestination) return segue.makeDestination();
    if (segue.destination.empty()) return nullptr;
    return instantiateViewControllerWithIdentifier(segue.destination);
}

}  // namespace os
