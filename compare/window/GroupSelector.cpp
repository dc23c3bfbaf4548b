/*
 * Offers a choice of function and, depending on it, of dimension, in two linked combo boxes.
 * SetGroups stores the groups and fills the function box, and FillDims then lists the dimensions
 * that the stored groups have for the picked function. Refilling emits no Changed, so whoever
 * calls SetGroups has to read Picked() afterwards.
 */
#include "compare/window/GroupSelector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

#include "compare/Charts.h"
#include "language/window/QtTr.h"

namespace sodrava {

namespace {

constexpr const char* kAll = "all";

// Sets a selector's items, keeping the current one where it is still there; says nothing.
void Fill(QComboBox& box, const QStringList& texts, const QVariantList& data)
{
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    // Equal texts leave the box untouched, so repeated refreshes with the same groups do not
    // rebuild it.
    if (shown == texts)
        return;
    // Read before clear(), which drops the current item.
    const QVariant picked = box.currentData();
    const QSignalBlocker quiet(box);
    box.clear();
    for (int i = 0; i < texts.size(); ++i)
        box.addItem(texts[i], data[i]);
    // findData gives -1 when the earlier pick is gone, and the first item is taken instead. With 5
    // picked from 2 and 5, a refill with 2, 5 and 10 stays at 5.
    box.setCurrentIndex(std::max(0, box.findData(picked)));
}

}  // namespace

GroupSelector::GroupSelector(const QString& label, bool withAll, QWidget* parent)
    : QWidget(parent), withAll_(withAll)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Function = new QComboBox(this);
    Dim = new QComboBox(this);
    for (QComboBox* box : {Function, Dim})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(new QLabel(label, this));
    row->addWidget(Function);
    row->addWidget(new QLabel(QStringLiteral("N:"), this));
    row->addWidget(Dim);
    // The dimensions are refilled before Changed goes out, so listeners never read a dimension of
    // the previous function; as the refill is silent, they hear one signal, not two.
    connect(Function, &QComboBox::currentIndexChanged, this, [this] {
        FillDims();
        emit Changed();
    });
    connect(Dim, &QComboBox::currentIndexChanged, this, [this] { emit Changed(); });
}

void GroupSelector::SetGroups(const std::vector<GroupKey>& groups)
{
    groups_ = groups;
    QStringList texts;
    QVariantList data;
    if (withAll_) {
        texts << QTr("Visos funkcijos");
        data << QString::fromLatin1(kAll);
    }
    for (const GroupKey& g : groups) {
        const QString name = QString::fromStdString(g.function);
        // Each function is listed once, where it first occurs, however many dimensions it has.
        if (!data.contains(name)) {
            // As the chart titles and the menus name it; N has a selector of its own.
            texts << QString::fromStdString(compare::GroupTitle(g.function, 0));
            data << name;
        }
    }
    Fill(*Function, texts, data);
    // Needed here because the silent fill above does not trigger the connected handler.
    FillDims();
}

void GroupSelector::FillDims()
{
    const std::string function = Function->currentData().toString().toStdString();
    QStringList texts;
    QVariantList data;
    for (const GroupKey& g : groups_)
        if (g.function == function) {
            texts << QString::number(g.dim);
            data << g.dim;
        }
    Fill(*Dim, texts, data);
    Dim->setEnabled(function != kAll);
}

std::optional<GroupKey> GroupSelector::Picked() const
{
    if (Function->currentIndex() < 0)
        return std::nullopt;
    const std::string function = Function->currentData().toString().toStdString();
    if (function == kAll)
        return GroupKey{kAll, 0};
    // An empty box has index -1, so without a function or dimension to pick there is no group.
    if (Dim->currentIndex() < 0)
        return std::nullopt;
    return GroupKey{function, Dim->currentData().toInt()};
}

}  // namespace sodrava
