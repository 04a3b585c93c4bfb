#pragma once

#include <QProxyStyle>
#include <QString>

// The platform's widget style, built on Qt's Windows style, and the place
// where the skinned widgets ask which skin they belong to. The game's style
// derives from it; the style constructed last is the current one.
class HVStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr const char* kGenericSkin = "_Generic";

    HVStyle();
    ~HVStyle() override;

    // The current style, or null before one is constructed.
    static HVStyle* instance() { return sInstance; }

    virtual QString skinName() const { return kGenericSkin; }
    virtual QString skinNameFor(const QWidget* widget) const { return skinName(); }

private:
    static HVStyle* sInstance;
};
