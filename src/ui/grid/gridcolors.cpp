#include "gridcolors.h"

#include "common/colortext.h"

namespace {

QColor systemColor(int index, const QPalette &palette)
{
    using namespace ColorValue;
    switch (index) {
    case Window:
    case Menu:
    case MenuBar:
        return palette.color(QPalette::Base);
    case WindowText:
    case MenuText:
    case CaptionText:
        return palette.color(QPalette::Text);
    case Highlight:
    case MenuHighlight:
    case ActiveCaption:
    case GradientActiveCaption:
    case HotLight:
        return palette.color(QPalette::Highlight);
    case HighlightText:
        return palette.color(QPalette::HighlightedText);
    case BtnFace:
    case Background:
    case AppWorkSpace:
    case ScrollBar:
    case ActiveBorder:
    case InactiveBorder:
    case InactiveCaption:
    case GradientInactiveCaption:
        return palette.color(QPalette::Button);
    case BtnText:
        return palette.color(QPalette::ButtonText);
    case BtnShadow:
        return palette.color(QPalette::Mid);
    case DkShadow3D:
    case WindowFrame:
        return palette.color(QPalette::Shadow);
    case BtnHighlight:
    case Light3D:
        return palette.color(QPalette::Light);
    case GrayText:
    case InactiveCaptionText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case InfoText:
        return palette.color(QPalette::ToolTipText);
    case InfoBk:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Base);
    }
}

} // namespace

QColor paintColor(quint32 value, const QPalette &palette, const QColor &fallback)
{
    if (value == ColorValue::none || value == ColorValue::standard)
        return fallback;
    if (ColorValue::isSystem(value))
        return systemColor(ColorValue::systemIndex(value), palette);
    return QColor(ColorValue::red(value), ColorValue::green(value), ColorValue::blue(value));
}

quint32 storedColor(const QColor &color)
{
    return ColorValue::rgb(color.red(), color.green(), color.blue());
}
