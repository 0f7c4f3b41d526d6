#include "fieldreader.h"

FieldReader::FieldReader(std::string_view separator, std::string_view quote)
    : counter_(separator, quote), quote_(quote)
{
    splitter_.setDQUtf8(quote);
    splitter_.setSeparatorUtf8(separator);
}

std::optional<FieldReader::Field> FieldReader::read(std::string_view line, int index) const
{
    if (index < 0)
        return std::nullopt;
    const std::optional<FieldCounter::Span> span = counter_.span(line, std::size_t(index));
    if (!span)
        return std::nullopt;
    std::string_view value = line.substr(span->begin, span->end - span->begin);
    // Quotes take a field apart from its value; only then is the field split for it (the
    // span holds no separator the splitter would act on, so it gives one field).
    if (!quote_.empty() && value.find(quote_) != std::string_view::npos) {
        splitter_.SetSourceString(value);
        value = splitter_.field(0);
    }
    return Field{value, *span};
}
