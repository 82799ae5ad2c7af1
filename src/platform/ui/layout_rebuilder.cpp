#include "platform/ui/layout_rebuilder.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <cstddef>
#include <vector>

namespace engine::ui {

namespace {

bool Usable(Component* c) {
    return c->Enabled() && !c->IsBeingDestroyed();
}

// The subtree's active rectangles in pre-order, with their usable layout
// elements and controllers found once: the four passes walk this instead
// of asking every component of every entity what it is four to six times.
// Layout sets sizes and places; it never shows, hides or adds anything, so
// the tree holds for the whole rebuild.
struct LayoutTree {
    struct Node {
        std::size_t subtreeEnd;  // one past the node's last descendant
        std::size_t elementsBegin, elementsEnd;
        // Controllers of the entity itself (fitters) first, then the others.
        std::size_t controllersBegin, controllersEnd;
    };
    std::vector<Node> nodes;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    std::vector<ILayoutController*> others;

    void Collect(Entity& e) {
        if (!e.ActiveInHierarchy() || e.GetComponent<RectTransform>() == nullptr) {
            return;
        }
        const std::size_t index = nodes.size();
        nodes.push_back({0, elements.size(), 0, controllers.size(), 0});
        others.clear();
        for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
            Component* c = e.GetComponentAt(i);
            if (!Usable(c)) {
                continue;
            }
            if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
                elements.push_back(element);
            }
            if (auto* controller = dynamic_cast<ILayoutController*>(c)) {
                (controller->ControlsSelf() ? controllers : others).push_back(controller);
            }
        }
        controllers.insert(controllers.end(), others.begin(), others.end());
        nodes[index].elementsEnd = elements.size();
        nodes[index].controllersEnd = controllers.size();
        for (std::size_t i = 0; i < e.ChildCount(); ++i) {
            Collect(*e.GetChild(i));
        }
        nodes[index].subtreeEnd = nodes.size();
    }

    // Children first, each entity's elements in component order.
    void Calculate(std::size_t index, bool horizontal) {
        const Node& node = nodes[index];
        for (std::size_t child = index + 1; child < node.subtreeEnd;
             child = nodes[child].subtreeEnd) {
            Calculate(child, horizontal);
        }
        for (std::size_t i = node.elementsBegin; i < node.elementsEnd; ++i) {
            if (horizontal) {
                elements[i]->CalculateLayoutInputHorizontal();
            } else {
                elements[i]->CalculateLayoutInputVertical();
            }
        }
    }

    // Parents first: pre-order is the order the nodes were collected in.
    void Control(bool horizontal) {
        for (const Node& node : nodes) {
            for (std::size_t i = node.controllersBegin; i < node.controllersEnd; ++i) {
                if (horizontal) {
                    controllers[i]->SetLayoutHorizontal();
                } else {
                    controllers[i]->SetLayoutVertical();
                }
            }
        }
    }
};

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    UiSystem* ui = root.GetWorld().GetService<UiSystem>();
    const bool wasRebuilding = ui != nullptr && ui->Rebuilding();
    if (ui != nullptr) {
        ui->SetRebuilding(true);
    }
    LayoutTree tree;
    tree.Collect(root.GetEntity());
    if (!tree.nodes.empty()) {
        tree.Calculate(0, true);
        tree.Control(true);
        tree.Calculate(0, false);
        tree.Control(false);
    }
    if (ui != nullptr) {
        ui->SetRebuilding(wasRebuilding);
    }
}

}  // namespace engine::ui
