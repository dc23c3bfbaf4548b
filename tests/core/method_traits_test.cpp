#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/MethodTraits.h"

namespace sodrava::test {
namespace {

struct TraitsCase {
    Method method;
    const char* name;
    const char* caption;
    const char* batchName;
    int expectedTrials;  // with IT = 20, LT = 30
    double flatThreshold;
    Repaint pointRepaint;
    Repaint minimumRepaint;
};

TEST(MethodTraits, HoldEachMethodsFacts)
{
    const TraitsCase cases[] = {
        {Method::Mig1, "Mig1", "Isvedimas Mig1", "mig1", 21, 0.0, Repaint::Window, Repaint::None},
        {Method::Lpmin, "LPmin", "Isvedimas Lpmin", "lpmin", 20, 0.0, Repaint::Projection,
         Repaint::None},
        {Method::Bayes, "Bayes", "Isvedimas Bayes", "bayes", 30, 0.0, Repaint::None,
         Repaint::Window},
        {Method::Exkor, "Exkor", "Isvedimas Exkor", "exkor", 20, 1e-15, Repaint::None,
         Repaint::None},
        {Method::BayesP, "Bayes-P", "Isvedimas Bayes-P", "bayes-p", 30, 0.0, Repaint::Window,
         Repaint::None},
        {Method::BayesPL, "Bayes-PL", "Isvedimas Bayes-PL", "bayes-pl", 30, 0.0, Repaint::Window,
         Repaint::None},
        {Method::NloptDirectL, "DIRECT-L (NLopt)", "Isvedimas DIRECT-L (NLopt)", "nlopt-direct-l",
         20, 0.0, Repaint::Window, Repaint::None},
        {Method::NloptCrs2, "CRS2 (NLopt)", "Isvedimas CRS2 (NLopt)", "nlopt-crs2", 20, 0.0,
         Repaint::Window, Repaint::None},
        {Method::NloptMlslLds, "MLSL-LDS (NLopt)", "Isvedimas MLSL-LDS (NLopt)", "nlopt-mlsl-lds",
         20, 0.0, Repaint::Window, Repaint::None},
        {Method::NloptIsres, "ISRES (NLopt)", "Isvedimas ISRES (NLopt)", "nlopt-isres", 20, 0.0,
         Repaint::Window, Repaint::None},
        {Method::NloptBobyqa, "BOBYQA (NLopt)", "Isvedimas BOBYQA (NLopt)", "nlopt-bobyqa", 20,
         0.0, Repaint::Window, Repaint::None},
        {Method::PagmoCmaes, "CMA-ES (pagmo)", "Isvedimas CMA-ES (pagmo)", "pagmo-cmaes", 20, 0.0,
         Repaint::Window, Repaint::None},
        {Method::PagmoDe, "DE (pagmo)", "Isvedimas DE (pagmo)", "pagmo-de", 20, 0.0,
         Repaint::Window, Repaint::None},
        {Method::PagmoPso, "PSO (pagmo)", "Isvedimas PSO (pagmo)", "pagmo-pso", 20, 0.0,
         Repaint::Window, Repaint::None},
    };
    for (const TraitsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MethodTraits& traits = TraitsOf(c.method);
        EXPECT_EQ(traits.method, c.method);
        EXPECT_STREQ(traits.name, c.name);
        EXPECT_STREQ(traits.caption, c.caption);
        EXPECT_STREQ(traits.batchName, c.batchName);
        EXPECT_EQ(traits.expectedTrials(20, 30), c.expectedTrials);
        EXPECT_EQ(traits.flatThreshold, c.flatThreshold);
        EXPECT_EQ(traits.pointRepaint, c.pointRepaint);
        EXPECT_EQ(traits.minimumRepaint, c.minimumRepaint);
        EXPECT_EQ(MethodOfBatchName(c.batchName), &traits);
    }
    EXPECT_EQ(TraitsOf(Method::Bayes).expectedTrials(40, 30), 40);
}

TEST(MethodTraits, BatchNamesAreUniqueAndListedInTableOrder)
{
    std::set<std::string> names;
    std::string listed;
    for (const MethodTraits& traits : AllMethods()) {
        EXPECT_TRUE(names.insert(traits.batchName).second) << traits.batchName;
        EXPECT_EQ(&TraitsOf(traits.method), &traits) << traits.name;
        listed += (listed.empty() ? "" : "|") + std::string(traits.batchName);
    }
    EXPECT_EQ(BatchMethodNames(), listed);
    EXPECT_EQ(BatchMethodNames().substr(0, 22), "mig1|lpmin|bayes|exkor");
    EXPECT_EQ(MethodOfBatchName("Mig1"), nullptr);
    EXPECT_EQ(MethodOfBatchName(""), nullptr);
}

TEST(MethodTraits, ComparisonNamesStandForAMethodOrAGroup)
{
    using M = Method;
    EXPECT_EQ(MethodsNamed("system"), (std::vector<M>{M::Mig1, M::Lpmin, M::Bayes, M::Exkor}));
    const std::vector<M> reference{M::BayesP,     M::BayesPL,      M::NloptDirectL, M::NloptCrs2,
                                   M::NloptMlslLds, M::NloptIsres, M::NloptBobyqa,
                                   M::PagmoCmaes, M::PagmoDe,      M::PagmoPso};
    EXPECT_EQ(MethodsNamed("reference"), reference);
    std::vector<M> all{M::Mig1, M::Lpmin, M::Bayes, M::Exkor};
    all.insert(all.end(), reference.begin(), reference.end());
    EXPECT_EQ(MethodsNamed("all"), all);
    EXPECT_EQ(MethodsNamed("pagmo-de"), std::vector<M>{M::PagmoDe});
    EXPECT_EQ(MethodsNamed("bayes"), std::vector<M>{M::Bayes});
    EXPECT_TRUE(MethodsNamed("Bayes").empty());
    EXPECT_TRUE(MethodsNamed("").empty());
}

}  // namespace
}  // namespace sodrava::test
