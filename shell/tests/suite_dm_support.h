#pragma once

// The data module a suite of the shell's screen tests makes for itself: made on first use with
// the area's own connections, freed when the suite that made it ends, so that the next suite (of
// this area or of another one the same program holds) finds none and may make its own.

#include "DataModule.h"

#include <gtest/gtest.h>

#include <memory>

inline TDM*& DmDaSuiteFeito()
{
    static TDM* feito = nullptr;
    return feito;
}

class LiberarDmDaSuite : public ::testing::EmptyTestEventListener {
    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        delete DmDaSuiteFeito();
        DmDaSuiteFeito() = nullptr;
    }
};

template <typename Preparar> TDM& DmDaSuite(Preparar&& preparar)
{
    static const bool ouvindo = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new LiberarDmDaSuite);
        return true;
    }();
    (void)ouvindo;
    if (!DmDaSuiteFeito()) {
        auto feito = std::make_unique<TDM>();
        preparar(*feito);
        DmDaSuiteFeito() = feito.release();
    }
    return *DmDaSuiteFeito();
}
