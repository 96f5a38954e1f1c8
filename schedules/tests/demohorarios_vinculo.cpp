// The linked trips over the demo operator: the demo link opens by the screen's name and is
// confirmed and merged on the demo's own trips, inside a transaction taken back afterwards so
// that the other suites find the demo as it was.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"
#include "uAberturaHorarioEmX.h"
#include "uAbridores.h"
#include "uHorarios.h"
#include "uViagens.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using DemoVinculo = kyforms::DemoComTelas;

TEST_F(DemoVinculo, ConfirmaEMesclaOVinculoDaDemo)
{
    RegistrarHorarios();
    RegistrarViagens();
    const auto remover = qScopeGuard([] { RemoverServicosViagens(); });
    const int vinculo = kyforms::Contar(QStringLiteral("SELECT MIN(Id) FROM ViagemVinculo WHERE Confirmado = 0"));
    ASSERT_GT(vinculo, 0);
    const TAbridor abrir = Abridor(QStringLiteral("ExibirAberturaHorarioEmX"));
    ASSERT_TRUE(abrir);
    abrir();
    TFAberturaHorarioEmX* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFAberturaHorarioEmX*>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    form->Filtrar(form->dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(vinculo));
    const auto campo = [form](const char* nome) { return form->dsMestre->FieldByName(QLatin1String(nome)).AsString(); };
    EXPECT_EQ(campo("ViagemPrincipal_Linha") + QLatin1Char('/') + campo("ViagemVinculada_Linha"),
              QStringLiteral("00100/00200"));

    SqlTransaction demo(DM->Connection);
    kyforms::Mensagens m(mrYes);
    form->mniConfirmar->trigger();
    kyforms::Processar();
    form->mniMesclarHorarios->trigger();
    kyforms::Processar();
    EXPECT_EQ(m.erros, QStringList());
    EXPECT_EQ(campo("Situacao"), QStringLiteral("Mesclado"));
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT Situacao FROM ViagemSituacao WHERE Viagem_Id = :V"
                                            " ORDER BY Id DESC LIMIT 1"),
                             {{"V", form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Id")).AsInteger()}}),
              QStringLiteral("Cancelada"));
    demo.rollback();
}

} // namespace
