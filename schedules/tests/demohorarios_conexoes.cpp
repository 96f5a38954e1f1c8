// The connections over the demo operator: "Operacional › Conexões" opens the registry, which shows
// the demo matrix (Ponta Grossa - Joinville on line 00100, Joinville - Blumenau on line 00300);
// "Gerar conexões" over the coming week lists every day as existing, and the search from the demo
// line's origin to Blumenau tomorrow returns the matrix as a connection row.

#include "DataModule.h"
#include "Formats.h"
#include "GeracaoConexao.h"
#include "KyDB.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "uAbridores.h"
#include "uCadHorarioConexao.h"
#include "uConexaoSql.h"
#include "uHorarios.h"
#include "uViagens.h"

#include <gtest/gtest.h>

namespace {

class DemoConexoes : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarHorarios();
        RegistrarViagens();
    }
    void TearDown() override
    {
        DemoComTelas::TearDown();
        RemoverServicosViagens();
    }
};

TEST_F(DemoConexoes, MatrizESuasConexoesDaSemana)
{
    const int matriz = kyforms::Contar(QStringLiteral("SELECT MIN(Id) FROM HorarioConexao WHERE Matriz = 1"));
    ASSERT_GT(matriz, 0);
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirCadHorarioConexao")));
    Abridor(QStringLiteral("ExibirCadHorarioConexao"))();
    auto* form = FindForm<TFCadHorarioConexao>();
    ASSERT_NE(form, nullptr);
    form->Exibir(QStringLiteral("HorarioConexao.Id = ") + QString::number(matriz));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Trecho")).AsString(),
              QStringLiteral("RODOVIÁRIA DE PONTA GROSSA x RODOVIÁRIA DE BLUMENAU"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Normal"));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoSituacao WHERE HorarioConexao_Id = ")
                              + QString::number(matriz)),
              3);

    const TDateTime amanha = TDateTime::today().addDays(1);
    const auto lista = TGeracaoConexao(DM->Connection).Listar(matriz, amanha, amanha.addDays(6), {});
    ASSERT_EQ(lista.size(), 7u);
    for (const TConexaoGerada& c : lista) {
        EXPECT_EQ(c.Conexao_Id, 0) << DateToStr(c.Viagem_DataSaida).toStdString();
        EXPECT_EQ(c.Confirmado, QStringLiteral("Sim"));
    }

    KyExecSQL(DM->Connection,
              QStringLiteral("CALL Proc_ConsHorarios(:Data, '0010', '0030', '', '', 0, 0, 0, 0, 0,"
                             " NULL, NULL, NULL)"),
              {{"Data", amanha, ftDate}});
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT Conexao_Id FROM Proc_ConsHorarios WHERE Conexao_Id IS NOT NULL")),
              matriz);
    EXPECT_EQ(KyScalar(DM->Connection, QStringLiteral("SELECT Valor FROM Parametro"
                                                      " WHERE Nome = 'BloqueioVendaConexaoMultiEmpresa'"))
                  .toString(),
              QStringLiteral("N"));
}

} // namespace
