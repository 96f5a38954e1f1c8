// The benefit registrations report on fixture situations: each filter as a table (period, agency,
// state, cell, kind), "Normal" never listed, a user without section or employee still listed, one
// row per pole of the agency; the screen's refusals and its grid.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "KyZQuery.h"
#include "RelCadBeneficios.h"
#include "uRelCadBeneficios.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace beneficiosRelatorios {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Erro;

// Gives day d of March 2026 with no time part, the month of every fixture situation but one.
// Dia(1) to Dia(31) therefore spans the month, and the row of 28 February falls just before it.
TDateTime Dia(int d)
{
    return TDateTime::fromQDate(QDate(2026, 3, d));
}

// Agency 0981 (PR, poles of cells 11 and 12) where user 1 (employee 000081) works, agency 0982 (SC,
// cell 13) of user 2; user 3 has neither section nor employee.
class Relatorio : public ::testing::Test {
protected:
    // The data module is released once, after the last test of the suite, while the rows are put
    // back for each test and the forms freed after each.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The statements go parent first: each id a row refers to was inserted by an earlier
        // statement, so a new row belongs after those it points to. Agency 981 has two poles,
        // which turns the single elderly row of person 9891 into two report lines. Her "Normal"
        // row of the same day and the February row of 9893 are there to be left out of the month's
        // result.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (981, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (981, 'PR', 'Paraná', 981),"
                           " (982, 'SC', 'Santa Catarina', 981)"),
            QStringLiteral(
                "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (981, 'Curitiba', 981), (982, 'Joinville', 982)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (981, '0981', 'AGENCIA CURITIBA', 981), (982, '0982', 'AGENCIA JOINVILLE', 982)"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (11, 11, 'CELULA NORTE'),"
                           " (12, 12, 'CELULA SUL'), (13, 13, 'CELULA LITORAL')"),
            QStringLiteral(
                "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'P1', 11), (2, 'P2', 12), (3, 'P3', 13)"),
            QStringLiteral(
                "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 981), (2, 981), (3, 982)"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9881, 'Fisica', 'ZZ FUNCIONARIO'),"
                " (9891, 'Fisica', 'ANA IDOSA'), (9892, 'Fisica', 'BRUNO JOVEM'), (9893, 'Fisica', 'CAIO DEF')"),
            QStringLiteral(
                "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (9881, '0081', '000081')"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Login, Nome, Tipo, Pessoa_Id_Funcionario, Seccionamento_Id)"
                           " VALUES (1, 'ZZA', 'ZZ ANA', 'U', 9881, 981), (2, 'ZZB', 'ZZ BIA', 'U', NULL, 982),"
                           " (3, 'ZZC', 'ZZ CIA', 'U', NULL, NULL)"),
            QStringLiteral(
                "INSERT INTO PessoaSituacao (Pessoa_Id, Usuario_Id, Situacao, DataSituacao, HoraSituacao)"
                " VALUES (9891, 1, 'Idoso', '2026-03-02', '09:30:00'), (9891, 1, 'Normal', '2026-03-02', '10:00:00'),"
                " (9892, 2, 'Jovem', '2026-03-05', '11:00:00'), (9893, 3, 'Deficiente', '2026-03-09', '12:00:00'),"
                " (9893, 3, 'Idoso', '2026-02-28', '12:00:00')"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Reduces each record to six fields joined by "|", with a missing value read as empty text.
    // Sorting makes the comparison independent of the order the query returns, so that order is
    // not checked here. Duplicates stay in the list, so a row repeated by a join fails the test.
    // The cursor ends past the last record.
    static QStringList Linhas(TKyZReadOnlyQuery& q)
    {
        QStringList l;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (const char* f :
                 {"Passageiro_Nome", "Situacao", "UsuarioNome_Cadastro", "Agencia_Cadastro", "CEEM", "UF_Nome"})
                c << q.FieldByName(QLatin1String(f)).AsString();
            l << c.join(QLatin1Char('|'));
        }
        l.sort();
        return l;
    }
};

TEST_F(Relatorio, Filtros)
{
    // The two lines differ only in the cell, one for each pole of agency 0981.
    const QString ana1 = QStringLiteral("ANA IDOSA|Idoso|000081 - ZZ ANA|0981 - AGENCIA CURITIBA|CELULA NORTE|Paraná");
    const QString ana2 = QStringLiteral("ANA IDOSA|Idoso|000081 - ZZ ANA|0981 - AGENCIA CURITIBA|CELULA SUL|Paraná");
    // User 2 has no employee, so nothing stands before the " - " and the user's name still follows
    // it.
    const QString bruno =
        QStringLiteral("BRUNO JOVEM|Jovem| - ZZ BIA|0982 - AGENCIA JOINVILLE|CELULA LITORAL|Santa Catarina");
    // User 3 has no section either, so agency, cell and state are all empty and the line ends in
    // three bars.
    const QString caio = QStringLiteral("CAIO DEF|Deficiente| - ZZ CIA|||");
    // Fields a case leaves out keep the defaults of the parameter struct; the "um dia" case shows
    // that no kind given still lists the young row. Each expected list must be written in sorted
    // order, because Linhas() sorts and the lists are compared position by position. "CELULA
    // NORTE" sorts before "CELULA SUL", hence ana1 before ana2. In "Normal nunca" the period does
    // hold a "Normal" row, so the empty result comes from the kind and not from the dates.
    const struct {
        const char* nome;
        TParametrosCadBeneficios p;
        QStringList linhas;
    } casos[] = {
        {"o mês",
         {.DataInicial = Dia(1), .DataFinal = Dia(31), .Tipo = QStringLiteral("Todos")},
         {ana1, ana2, bruno, caio}},
        {"um dia", {.DataInicial = Dia(5), .DataFinal = Dia(5)}, {bruno}},
        {"agência",
         {.DataInicial = Dia(1), .DataFinal = Dia(31), .Agencia_Codigo = QStringLiteral("0981")},
         {ana1, ana2}},
        {"estado", {.DataInicial = Dia(1), .DataFinal = Dia(31), .UF_Sigla = QStringLiteral("SC")}, {bruno}},
        {"estado sem linhas", {.DataInicial = Dia(1), .DataFinal = Dia(31), .UF_Sigla = QStringLiteral("XX")}, {}},
        {"célula", {.DataInicial = Dia(1), .DataFinal = Dia(31), .CEEM_Codigo = QStringLiteral("12")}, {ana2}},
        {"tipo", {.DataInicial = Dia(1), .DataFinal = Dia(31), .Tipo = QStringLiteral("Deficiente")}, {caio}},
        {"Normal nunca", {.DataInicial = Dia(1), .DataFinal = Dia(31), .Tipo = QStringLiteral("Normal")}, {}},
    };
    // Each case opens its own query on the same rows, and its name is printed on failure to tell
    // which filter broke.
    for (const auto& c : casos) {
        auto q = AbrirCadBeneficios(kyforms::DmDeTeste().Connection, c.p);
        EXPECT_EQ(Linhas(*q), c.linhas) << c.nome;
    }
    // Only the row of 5 March at 11:00 matches, so the fields can be read straight after opening.
    // Dia(5) as the end of the period still takes in the whole day. DataHoraCadastro must join the
    // separate DataSituacao and HoraSituacao columns into one moment.
    auto q = AbrirCadBeneficios(kyforms::DmDeTeste().Connection, {.DataInicial = Dia(5), .DataFinal = Dia(5)});
    EXPECT_EQ(q->FieldByName(QStringLiteral("DataHoraCadastro")).AsDateTime(),
              TDateTime::fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(11, 0))));
    EXPECT_EQ(q->FieldByName(QStringLiteral("UsuarioNome_Cadastro")).DisplayLabel(),
              QStringLiteral("Usuário que cadastrou"));

    // The first case has no end date, the second ends one day before it starts. Equal dates are
    // accepted, as the one-day query above shows.
    for (const auto& [p, erro] :
         {std::pair{TParametrosCadBeneficios{.DataInicial = Dia(5)}, "Parâmetros insuficientes para esta operação."},
          std::pair{TParametrosCadBeneficios{.DataInicial = Dia(5), .DataFinal = Dia(4)}, "Período inválido."}})
        EXPECT_EQ(Erro([&] { AbrirCadBeneficios(kyforms::DmDeTeste().Connection, p); }), QString::fromUtf8(erro));
}

// The screen: an unknown agency refused on its edit, an empty result keeping the parameters
// page, the rows in the grid on "Resultado".
TEST_F(Relatorio, Tela)
{
    // The pointer is checked with ASSERT, since every later step goes through it.
    TFRelCadBeneficios* tela = ExibirRelCadBeneficios();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->cbxTipoBeneficio->Text(), QStringLiteral("Todos"));
    EXPECT_EQ(tela->edtDataInicial->Date(), TDateTime::today());
    // Created before the click so that the message raised by it is collected. Reading with
    // value(0) yields an empty string when nothing was collected, which fails the comparison
    // instead of indexing out of range.
    kyforms::Mensagens msgs;
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);
    EXPECT_EQ(msgs.erros.value(0), QStringLiteral("Nenhum registro disponível para esta operação."));

    tela->edtDataInicial->setDate(Dia(1));
    tela->edtDataFinal->setDate(Dia(31));
    // The typed code is padded to four digits before the lookup: "77" is reported as "0077", and
    // "982" below finds agency 0982. Validate() is called directly, so the check does not depend
    // on the focus leaving the edit.
    tela->edtAgenciaEmitente_Codigo->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { tela->edtAgenciaEmitente_Codigo->Validate(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0077"));
    tela->edtAgenciaEmitente_Codigo->setText(QStringLiteral("982"));
    tela->edtAgenciaEmitente_Codigo->Validate();
    EXPECT_EQ(tela->edtAgenciaEmitente_Nome->Text(), QStringLiteral("AGENCIA JOINVILLE"));
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    // Must stop the test on failure, as does the next check, because the result query is
    // dereferenced right after.
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    ASSERT_NE(tela->Resultado(), nullptr);
    // Agency 0982 has one pole, so the young registration gives one row; agency 0981 would give
    // two for the same period.
    EXPECT_EQ(tela->Resultado()->RecordCount(), 1);
    EXPECT_EQ(tela->grdResultado->ColumnCount(), 7);
}

} // namespace
} // namespace beneficiosRelatorios
