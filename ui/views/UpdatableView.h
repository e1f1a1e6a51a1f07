#pragma once

class wxWindow;

// A central view, or a view on a tab of one, that shows the project anew on every update of the
// document's views (every edit ends with one).
class IUpdatableView {
public:
    virtual ~IUpdatableView() = default;
    virtual void OnUpdate() = 0;
};

// Updates the window when it is such a view; false when it is not.
bool UpdateView(wxWindow* window);
