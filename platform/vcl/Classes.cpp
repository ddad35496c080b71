/*
 * Links components into an ownership tree: construction appends to the owner's list, destruction
 * deletes the owned components from the back and then leaves the owner's list.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* Newest = FComponents.back();
        FComponents.pop_back();
        // With no owner left, the destructor skips RemoveComponent on this list.
        Newest->FOwner = nullptr;
        delete Newest;
    }
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    const auto Found = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (Found != FComponents.end())
        FComponents.erase(Found);
}
