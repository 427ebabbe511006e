#include "sorted_list.h"

namespace ui {

namespace {

class EntryItem : public QListWidgetItem
{
public:
    static constexpr int Type = QListWidgetItem::UserType + 1;

    explicit EntryItem(const QString &whole)
        : QListWidgetItem(shown(whole), nullptr, Type), whole_(whole)
    {
    }

    const QString &whole() const { return whole_; }

    // The list's order: by the whole texts' character codes, as a plain item's text.
    bool operator<(const QListWidgetItem &other) const override { return whole_ < itemText(&other); }

private:
    static QString shown(const QString &whole)
    {
        if (whole.size() <= ShownChars)
            return whole;
        const qsizetype cut = whole[ShownChars - 1].isHighSurrogate() ? ShownChars - 1 : ShownChars;
        return whole.left(cut) + QChar(0x2026);
    }

    QString whole_;
};

} // namespace

void addSortedItems(QListWidget *list, const QStringList &texts)
{
    for (const QString &text : texts)
        list->addItem(new EntryItem(text));   // a sorted list places each item itself
}

QString itemText(const QListWidgetItem *item)
{
    return item->type() == EntryItem::Type ? static_cast<const EntryItem *>(item)->whole() : item->text();
}

} // namespace ui
