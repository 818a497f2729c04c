#pragma once

#include <QString>

#include <functional>

// How a window opens help: a topic by its page name, or the topic of a
// context id (F1). The main window, which owns the help system, hands one
// out to every window it opens, so that no window reaches back to it.
// An empty link opens nothing.
struct HelpLink {
    std::function<void(const QString &topic)> showTopic;
    std::function<void(int contextId)> showContext;

    void topic(const QString &name) const
    {
        if (showTopic)
            showTopic(name);
    }
    void context(int id) const
    {
        if (showContext)
            showContext(id);
    }
};
