#pragma once
class ZHArticleController;

// Told when the article browser's done control was pressed.
class ZHArticleControllerDelegate {
public:
    virtual ~ZHArticleControllerDelegate() = default;
    virtual void articleControllerWasDismissed(ZHArticleController& controller) = 0;
};
