// The TotalBus stop mapping offscreen on the real table: a typed code zero-filled and looked up, an
// unknown code refused, the TotalBus id required, the check box's 1 and 0 with a new row unchecked,
// the audited fields, and "Localizar" filtering the screen on the row found.

#include "KyDBCtrls.h"
#include "KyDmTeste.h"
#include "uCadDeParaSeccionamentoTotalBus.h"

#include <gtest/gtest.h>

using kyforms::Erro;
using kyforms::Lista;

namespace mapeamentoTeste {

// Each test starts from a reset database holding two sections, 0012 and 0013, in the same town.
class MapeamentoTotalBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The order matters: each row refers to ids inserted by the ones before it, from the
        // country down to the sections.
        for (const char* s : {"INSERT INTO Pais (Id, Nome, Sigla) VALUES (9501, 'Brasil', 'BR')",
                              "INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9502, 9501, 1)",
                              "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (9503, 'PR', 'PARANÁ',"
                              " 9501, 9502)",
                              "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9504, 'MORRETES', 9503)",
                              "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                              " (9512, '0012', 'MORRETES', 'Secção', 9504), (9513, '0013', 'GARUVA', 'Secção', 9504)"})
            KyExecSQL(DM->Connection, QString::fromUtf8(s));
    }
    void TearDown() override { kyforms::LiberarForms(); }
};

// One row is followed through insert, edit and search, so each step depends on the state the
// previous one left in the data set and in the table.
TEST_F(MapeamentoTotalBus, CodePaddingRequiredIdAndCheckBox)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadDeParaSeccionamentoTotalBus* f = ExibirCadDeParaSeccionamentoTotalBus();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabela De-Para QBX x TotalBus ( Seccionamentos )"));
    EXPECT_EQ(f->chkConsultarTotalBus->text(),
              QStringLiteral("Habilitar este seccionamento para consultar horários no TotalBus?"));
    TKyZDataSet& m = *f->dsMestre;
    EXPECT_TRUE(m.IsEmpty()) << "the screen opens without rows";

    m.Append();
    EXPECT_FALSE(f->chkConsultarTotalBus->isChecked()) << "a new row starts unchecked";
    // The message shows 0099 for a typed 99, so the code is filled to four digits before the
    // lookup, not after it.
    EXPECT_EQ(Erro([&] { m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("99")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0099"));
    m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("12"));
    // Setting the code also brings the name and the id of the section found. The id is what the
    // table stores.
    EXPECT_EQ(m.FieldByName("Seccionamento_Codigo").AsString() + u'/' + m.FieldByName("Seccionamento_Nome").AsString()
                  + u'/' + m.FieldByName("Seccionamento_Id").AsString(),
              QStringLiteral("0012/MORRETES/9512"));
    // The refused Post leaves the row in insertion, so the missing id can be filled in and the
    // same row posted again.
    const auto semId = Erro([&] { m.Post(); });
    ASSERT_TRUE(semId.has_value()) << "the TotalBus id is required";
    EXPECT_TRUE(semId->contains(QStringLiteral("'TotalBus'"))) << semId->toStdString();
    m.FieldByName("SeccionamentoTotalBus_Id").setAsInteger(7788);
    m.Post();
    // The box was never touched, yet the column holds 0 and not null.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Seccionamento_Id, ' ', SeccionamentoTotalBus_Id, ' ',"
                                   " ConsultarTotalBus) FROM SeccionamentoTotalBus")),
              QStringLiteral("9512 7788 0"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT Atributo FROM Historico.Historico WHERE Entidade = 'SeccionamentoTotalBus'"
                                   " AND Operacao = 'Inclusao' ORDER BY Atributo")),
              QStringLiteral("ConsultarTotalBus|Seccionamento_Id|SeccionamentoTotalBus_Id"));

    m.Edit();
    // A click toggles the box: this one takes the stored 0 to 1 and the next one, after a new
    // Edit, takes it back to 0.
    f->chkConsultarTotalBus->click();
    m.Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT ConsultarTotalBus FROM SeccionamentoTotalBus")), QStringLiteral("1"));
    m.Edit();
    f->chkConsultarTotalBus->click();
    // Changing the code of a saved row must change the stored section id as well, from 9512 to
    // 9513, while the row itself stays the same.
    m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0013"));
    m.Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Seccionamento_Id, ' ', ConsultarTotalBus) FROM"
                                   " SeccionamentoTotalBus")),
              QStringLiteral("9513 0"));

    // "Localizar" finds the row again by its id.
    m.Close();
    // Reopening gives the empty screen again, so the row counted below can only come from the
    // search.
    m.Open();
    EXPECT_TRUE(m.IsEmpty());
    const QString id = Lista(QStringLiteral("SELECT Id FROM SeccionamentoTotalBus"));
    // The answer is set up before the click, because the search runs inside the click handler.
    kyforms::EscolherNaBusca(id);
    f->navMestreLocalizarClick();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("GARUVA"));
}

} // namespace mapeamentoTeste
