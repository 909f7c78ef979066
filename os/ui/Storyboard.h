#pragma once
// The scene registry. Interface files are written in code: each scene is registered under
// (storyboard name, identifier) with a factory for its controller (the coder initialiser), an
// optional builder for its view tree and outlets (run when the view first loads), and its segue
// table. A missing storyboard or scene gives nullptr.
//
//   Storyboard::registerScene("Main", "Home", {
//       .controller = [] { return make<HomeController>(); },
//       .view = [](ViewController& c) { ... c.setView(root); ... },
//       .segues = {{.identifier = "Detail", .kind = SegueKind::Push, .destination = "Detail"}}});

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "os/base/Object.h"
#include "os/ui/StoryboardSegue.h"

namespace os {

class ViewController;
class View;

struct SegueTemplate {
    std::string identifier;
    SegueKind kind = SegueKind::Push;
    // The destination: a scene of the same storyboard by identifier, or a factory.
    std::string destination;
    std::function<Ref<ViewController>()> makeDestination;
    // Embed segues: the container view inside the source's view (defaults to the root view).
    std::function<Ref<View>(ViewController& source)> container;
    // Popover segues: the content size and the anchor rect in the source's view.
    Size popoverContentSize;
    Rect anchorRect;
};

struct SceneDefinition {
    std::function<Ref<ViewController>()> controller;
    // Builds the view tree, sets it with setView(), connects outlets and registers prototypes.
    // A root made with the controller's makeRootView() runs its layout hooks on every pass.
    std::function<void(ViewController&)> view;
    std::vector<SegueTemplate> segues;
    // Plain objects of the scene, made with the controller (outlets to them are set here).
    std::function<void(ViewController&)> objects;
};

class Storyboard : public Object {
public:
    explicit Storyboard(std::string name);

    // nullptr when no scene is registered under that storyboard name.
    static Ref<Storyboard> named(const std::string& name);
    static void registerScene(const std::string& storyboard, const std::string& identifier, SceneDefinition scene);
    static void setInitialScene(const std::string& storyboard, const std::string& identifier);
    static bool hasScene(const std::string& storyboard, const std::string& identifier);
    // Every registered scene as (storyboard, identifier), in name order.
    static std::vector<std::pair<std::string, std::string>> allScenes();
    static void removeAllScenes();  // tests

    const std::string& name() const { return name_; }
    // A new controller for the scene: made, objects connected, awakeFromNib; nullptr when missing.
    Ref<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier) const;
    Ref<ViewController> instantiateInitialViewController() const;

    // A registered scene of this storyboard, or nullptr.
    const SceneDefinition* scene(const std::string& identifier) const;
    // The segue template of a scene, or nullptr.
    const SegueTemplate* segueTemplate(const std::string& sceneIdentifier, const std::string& segueIdentifier) const;
    Ref<ViewController> makeDestination(const SegueTemplate& segue) const;

private:
    std::string name_;
};

}  // namespace os
