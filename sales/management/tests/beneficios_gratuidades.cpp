// The free tickets unmarked as not boarded on fixture tickets: each filter as a table (kinds,
// agency, period), the unmarking found whatever its case and accents, the tickets never listed
// (seat held, reserved model, no name, another operation, another type), the totals and their
// columns; the screen's refusal with no kind ticked.

#include "DataModule.h"
#include "Exception.h"
#include "GratuidadesNaoEmbarcadas.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "uRelGratuidadeNaoEmbarcadas.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace beneficiosGratuidades {
namespace {

using K = TKyJvWizardButtonKind;
using G = TGratuidade;
using kyforms::Erro;

// Day d of March 2026, the month in which all fixture tickets are sold, so Dia(1) to Dia(31) takes
// them all in; the sales run from the 10th to the 13th.
TDateTime Dia(int d)
{
    return TDateTime::fromQDate(QDate(2026, 3, d));
}

// Tickets 1 to 4 can be listed, while 5 to 9 each break one rule: 5 holds a seat, 6 has the model
// RESERVA, 7 a blank name, 8 a transfer as its operation and 9 the type 01. Keep it at one broken
// rule per ticket, or a filter that stops working is masked by another. Tickets 1 and 2 share type
// 11 and are told apart by fare, 0 being free and 50 partial.
class Gratuidades : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        // Each test inserts the same keys again, so the reset has to come before the inserts.
        KyTestDb::instance().reset();
        // The operation rows are selected from the ticket table, so the tickets must be inserted
        // first, and a ticket added there gets an unmarking row by itself. Ticket 3's text is in
        // upper case with some accents dropped and still has to count. The status codes C and N
        // are listed as Cancelada and Normal, while X gives an empty status.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (991, '0991', 'CURITIBA'),"
                           " (992, '0992', 'JOINVILLE')"),
            // Number, type, fare, model, name, seat, agency, sale day.
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, TipoBilh, Tarifa, NomePass,"
                " Poltrona, CodAgExt, CodOrig, CodDes, Venda, SitBilh) VALUES"
                " ('00001', '00001', '       BPR', '    1', '0000000001', '11', 0, 'ana idosa', NULL, '0991', '0991',"
                " '0992', '2026-03-10', 'C'),"
                " ('00001', '00001', '       BPR', '    1', '0000000002', '11', 50, 'BIA IDOSA', NULL, '0991', '0991',"
                " '0992', '2026-03-11', 'C'),"
                " ('00001', '00001', '       BPR', '    1', '0000000003', '18', 40, 'CAIO ESTUDANTE', NULL, '0991',"
                " '0991', '0992', '2026-03-12', 'N'),"
                " ('00001', '00001', '       BPR', '    1', '0000000004', '16', 0, 'DAVI MILITAR', NULL, '0992', "
                "'0992',"
                " '0991', '2026-03-13', 'X'),"
                " ('00001', '00001', '       BPR', '    1', '0000000005', '06', 0, 'EVA COM POLTRONA', '12', '0991',"
                " '0991', '0992', '2026-03-10', 'N'),"
                " ('00001', '00001', '   RESERVA', '    1', '0000000006', '08', 0, 'FABIO RESERVA', NULL, '0991',"
                " '0991', '0992', '2026-03-10', 'N'),"
                " ('00001', '00001', '       BPR', '    1', '0000000007', '10', 0, '  ', NULL, '0991', '0991', '0992',"
                " '2026-03-10', 'N'),"
                " ('00001', '00001', '       BPR', '    1', '0000000008', '09', 0, 'GIL AUDITOR', NULL, '0991', '0991',"
                " '0992', '2026-03-10', 'N'),"
                " ('00001', '00001', '       BPR', '    1', '0000000009', '01', 100, 'HUGO NORMAL', NULL, '0991', "
                "'0991',"
                " '0992', '2026-03-10', 'N')"),
            QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                           " SELECT Codigo, Modelo, Serie, Bilhete, '01', IF(Bilhete = '0000000003',"
                           " 'OPERAÇÃO.....: DESMARCACAO (NAO EMBARCADA)', IF(Bilhete = '0000000008',"
                           " 'Operação.....: Transferência',"
                           " 'Operação.....: Desmarcação (não embarcada)\\r\\nUsuário......: ZZ')) FROM RoDaz.MVDQA50"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Flattens the rows to type:ticket:status in the order the dataset returns them, so a
    // comparison checks the sorting too. An empty dataset gives an empty string, and the cursor is
    // left past the last row.
    static QString Linhas(DataSet& d)
    {
        QStringList l;
        for (d.First(); !d.Eof(); d.Next())
            l << d.FieldByName(QStringLiteral("Tipo")).AsString() + QLatin1Char(':')
                     + d.FieldByName(QStringLiteral("Bilhete")).AsString() + QLatin1Char(':')
                     + d.FieldByName(QStringLiteral("BilheteSituacao")).AsString();
        return l.join(QLatin1Char('|'));
    }
    // The whole of March with just the given kinds ticked; an empty list ticks none, which the
    // loader refuses.
    static TParametrosGratuidades Somente(std::initializer_list<G> tipos)
    {
        TParametrosGratuidades p{.DataInicial = Dia(1), .DataFinal = Dia(31)};
        // The parameters start out with kinds already ticked, as the case "todas" relies on, so
        // without this the chosen kinds would narrow nothing.
        p.Tipos.fill(false);
        for (G t : tipos)
            p.Tipos[static_cast<std::size_t>(t)] = true;
        return p;
    }
};

TEST_F(Gratuidades, Filtros)
{
    // The rows are expected by kind, not by number: "todas" gives tickets 3, 1, 2, 4. Both ends of
    // the period count, since the 11th to the 12th keeps ticket 2, sold on the first day, and
    // ticket 3, sold on the last.
    const struct {
        const char* nome;
        TParametrosGratuidades p;
        const char* linhas;
    } casos[] = {
        {"todas",
         {.DataInicial = Dia(1), .DataFinal = Dia(31)},
         "Estudante parcial:0000000003:Normal|Idoso gratuito:0000000001:Cancelada|Idoso parcial:0000000002:Cancelada"
         "|Militar:0000000004:"},
        {"só idoso parcial", Somente({G::IdosoParcial}), "Idoso parcial:0000000002:Cancelada"},
        {"só idoso gratuito", Somente({G::IdosoGratuito}), "Idoso gratuito:0000000001:Cancelada"},
        {"militar e estudante", Somente({G::Militar, G::Estudante}),
         "Estudante parcial:0000000003:Normal|Militar:0000000004:"},
        {"agência",
         {.DataInicial = Dia(1), .DataFinal = Dia(31), .Agencia_Codigo = QStringLiteral("0992")},
         "Militar:0000000004:"},
        {"período",
         {.DataInicial = Dia(11), .DataFinal = Dia(12)},
         "Estudante parcial:0000000003:Normal|Idoso parcial:0000000002:Cancelada"},
        {"fora do período", {.DataInicial = Dia(20), .DataFinal = Dia(31)}, ""},
    };
    for (const auto& c : casos) {
        TResultadoGratuidades r = CarregarGratuidadesNaoEmbarcadas(kyforms::DmDeTeste().ConnectionLeitura, c.p);
        EXPECT_EQ(Linhas(*r.Passagens), QString::fromUtf8(c.linhas)) << c.nome;
    }

    // Expects tickets 2 and 4, one partial elderly and one military, hence a total of 2. Jovem is
    // asked for without a match, to tell a kind not found from a kind not ticked.
    TResultadoGratuidades r = CarregarGratuidadesNaoEmbarcadas(kyforms::DmDeTeste().ConnectionLeitura,
                                                               Somente({G::IdosoParcial, G::Militar, G::Jovem}));
    DataSet& t = *r.Totais;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("IdosoParcialQtd")).AsInteger(), 1);
    // Ticket 1 is a free elderly one, but its kind was not ticked, so it must not reach the
    // totals.
    EXPECT_EQ(t.FieldByName(QStringLiteral("IdosoGratuidadeQtd")).AsInteger(), 0);
    EXPECT_EQ(t.FieldByName(QStringLiteral("QtdTotal")).AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("MilitarQtd")).Visible());
    EXPECT_FALSE(t.FieldByName(QStringLiteral("JovemQtd")).Visible()) << "ticked, but none found";
    EXPECT_FALSE(t.FieldByName(QStringLiteral("EstudanteQtd")).Visible()) << "not ticked";
    EXPECT_EQ(t.FieldByName(QStringLiteral("QtdTotal")).DisplayLabel(), QStringLiteral("Total geral"));
    // Read without moving the cursor, so this is the first row: "Idoso parcial" sorts ahead of
    // "Militar".
    EXPECT_EQ(r.Passagens->FieldByName(QStringLiteral("PassageiroNome")).AsString(), QStringLiteral("BIA IDOSA"));
    EXPECT_EQ(r.Passagens->FieldByName(QStringLiteral("Trecho")).AsString(),
              QStringLiteral("0991 - CURITIBA x 0992 - JOINVILLE"));

    // An empty result is no error: its totals are zeros.
    TResultadoGratuidades vazio = CarregarGratuidadesNaoEmbarcadas(kyforms::DmDeTeste().ConnectionLeitura,
                                                                   {.DataInicial = Dia(20), .DataFinal = Dia(31)});
    EXPECT_EQ(vazio.Totais->FieldByName(QStringLiteral("QtdTotal")).AsInteger(), 0);
    // The loader itself refuses a request without kinds, so the rule holds for callers that do not
    // go through the screen.
    EXPECT_EQ(Erro([] { CarregarGratuidadesNaoEmbarcadas(kyforms::DmDeTeste().ConnectionLeitura, Somente({})); }),
              QStringLiteral("É necessário escolher ao menos um tipo de gratuidade para gerar o relatório."));
}

// Goes through the wizard twice, first refused and then accepted, on the same open screen, so the
// refusal must leave it usable.
TEST_F(Gratuidades, Tela)
{
    TFRelGratuidadeNaoEmbarcadas* tela = ExibirRelGratuidadeNaoEmbarcadas();
    ASSERT_NE(tela, nullptr);
    // Has to exist before the click: the refusal raised by the button is read from here and does
    // not reach the test as an exception.
    kyforms::Mensagens msgs;
    for (TKyCheckBox* c : tela->ckbTipos)
        EXPECT_TRUE(c->isChecked());
    for (TKyCheckBox* c : tela->ckbTipos)
        c->setChecked(false);
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    // The refusal must keep the wizard on the parameters page.
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);
    EXPECT_EQ(msgs.erros.value(0),
              QStringLiteral("É necessário escolher ao menos um tipo de gratuidade para gerar o relatório."));

    // The boxes are indexed by the enum value, as the kinds in the parameters are.
    tela->ckbTipos[static_cast<std::size_t>(G::Estudante)]->setChecked(true);
    tela->edtDataInicial->setDate(Dia(1));
    tela->edtDataFinal->setDate(Dia(31));
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    // Asserted, not just expected, because the lines below read a result that is there only once
    // the report page was reached.
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagRelatorio);
    EXPECT_EQ(Linhas(*tela->Resultado().Passagens), QStringLiteral("Estudante parcial:0000000003:Normal"));
    EXPECT_EQ(tela->Resultado().Totais->FieldByName(QStringLiteral("EstudanteQtd")).AsInteger(), 1);
}

} // namespace
} // namespace beneficiosGratuidades
