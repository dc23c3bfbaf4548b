#pragma once
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace sodrava {

// A function of a comparison and its N.
struct GroupKey {
    std::string function;
    int dim = 0;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

// Two selectors side by side: a function of the comparison, and one of the N it ran at. With
// `withAll`, "Visos funkcijos" comes first and stands for the pool of every function (dim 0).
class GroupSelector : public QWidget {
    Q_OBJECT
public:
    GroupSelector(const QString& label, bool withAll, QWidget* parent = nullptr);

    // The groups in the comparison's order; what was picked stays picked where it still is.
    void SetGroups(const std::vector<GroupKey>& groups);
    std::optional<GroupKey> Picked() const;

    QComboBox* Function;
    QComboBox* Dim;

signals:
    void Changed();

private:
    void FillDims();

    bool withAll_;
    std::vector<GroupKey> groups_;
};

}  // namespace sodrava
