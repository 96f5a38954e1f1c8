// The demo operator's rows on the ticket management screens, as a new user walks them: every page of
// the detail ticket, the refunded, cancelled and rebooked tickets' pages, the ticket found by the
// search, the week of the 07:00 departure, the unmarking found by the history query with its listing,
// and the schedule check listing the passengers of the cancelled and blocked trips. The first is
// the walk-through of docs/ticket-management.md, whose quoted texts are the ones asserted here.

#include "DetalhePassagem.h"
#include "HistoricoPassagens.h"
#include "KyDmTeste.h"
#include "KyZQuery.h"
#include "PassagensHorario.h"
#include "TextPrint.h"
#include "VerificacaoHorarios.h"
#include "uConsDetalhePassagem.h"
#include "uGestaoPassagens.h"

#include <QSet>

namespace {

using kyforms::Contar;
using kyforms::Erro;

// Sets the ticket detail wizard, its query object, the weekly passenger list, the history query
// with its printout and the schedule check against the demo rows. The first test walks the opened
// form page by page and then looks at the data behind it; the other two call the query and listing
// functions directly on the data module's connections. Ticket numbers are fixed, while dates are
// counted from the data module's current day, so the expected rows lie at a set distance from
// today.
class DemoGestaoTeste : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        RegistrarGestaoPassagens();
    }

    static detalhePassagem::TConsultaDetalhePassagem& Detalhe(TFConsDetalhePassagem* f) { return f->Consulta(); }
};

TEST_F(DemoGestaoTeste, CadaPaginaDoDetalheTemOQueMostrar)
{
    auto* f =
        AbrirDetalhePassagem(QStringLiteral("1"), QStringLiteral("BPR"), QStringLiteral("1"), QStringLiteral("900101"));
    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(f->pagPassagem->title(), QStringLiteral("Passagem"));
    // The ampersand that marks the keyboard shortcut is taken out, so the comparison does not
    // depend on which letter carries it.
    EXPECT_EQ(f->Assistente->button(WizardButtonKind::Next)->text().remove(QLatin1Char('&')),
              QStringLiteral("Avançar >"));
    QStringList paginas;
    // The loop ends when the wizard has no further page to select. The opening page is not in the
    // list, as its title was checked above, and the list fixes the order of the pages as well as
    // their presence.
    while (f->Assistente->selectNextPage())
        paginas << f->Assistente->activePage()->title();
    EXPECT_EQ(paginas, QStringList({"Adicionais", "Passageiro", "Descontos", "Pagamento", "BPe", "NFSe",
                                    "Seguro viagem", "Vínculos", "Histórico"}));
    detalhePassagem::TConsultaDetalhePassagem& c = Detalhe(f);
    EXPECT_EQ(c.QDesconto()->RecordCount(), 3) << "the agency's, the coupon's and the item";
    EXPECT_EQ(c.QPagamento()->RecordCount(), 2) << "the card plan and the cashback";
    EXPECT_EQ(c.Acerto().isEmpty(), false);
    EXPECT_EQ(c.cdsVinculos().RecordCount(), 2) << "the ticket and its insurance";
    // The history is a single text, so its parts are checked through the number of separators in
    // it.
    EXPECT_EQ(c.Historico().count(detalhePassagem::SSeparadorHistorico), 4);
    EXPECT_TRUE(c.Historico().contains(QStringLiteral("DESMARCAÇÃO (Em aberto)")));
    EXPECT_GT(
        Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Operacao = 'LGPD - Visualizou o relatório'")),
        0);
}

TEST_F(DemoGestaoTeste, DevolvidaCanceladaERemarcada)
{
    // One query object serves three tickets in turn. Each Consultar has to replace the datasets
    // and the history of the ticket before it, or the later checks would read old rows.
    detalhePassagem::TConsultaDetalhePassagem c(DM->ConnectionLeitura, DM->Connection);
    c.Consultar(TChavePassagem::De("00001", "BPR", "1", "900106"));
    EXPECT_EQ(c.QDevolucao()->FieldByName("DevolucaoPassagem_Numero").DisplayText(), QStringLiteral("00027"));
    // The line breaks on both sides make this match a heading on a line of its own, with other
    // text before it.
    EXPECT_TRUE(c.Historico().contains(QStringLiteral("\nDEVOLUÇÃO\n")));
    c.Consultar(TChavePassagem::De("00001", "BPM", "M1", "480"));
    EXPECT_TRUE(c.Historico().startsWith(QStringLiteral("CANCELAMENTO\n"))) << c.Historico().toStdString();
    c.Consultar(TChavePassagem::De("00001", "BPR", "1", "900104"));
    EXPECT_EQ(c.cdsVinculos().RecordCount(), 3);
    EXPECT_EQ(c.QPagamento()->RecordCount(), 1) << "the credit carried from the rebooked ticket";
}

TEST_F(DemoGestaoTeste, SemanaDaPartidaHistoricoEVerificacao)
{
    const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
    TParametrosPasHorario p;
    p.Linha_Codigo = QStringLiteral("00100");
    p.HoraSaida = TDateTime::fromTime(7, 0);
    p.Sentido = QStringLiteral("Ida");
    // From tomorrow to the seventh day is seven dates, both ends included; with the fifth day
    // empty, six remain for the check on the set's size.
    p.DataInicial = hoje.addDays(1);
    p.DataFinal = hoje.addDays(7);
    TKyClientDataSet semana;
    PrepararPassagensHorario(semana);
    ASSERT_TRUE(CarregarPassagensHorario(DM->Connection, p, semana));
    // A set keeps one entry per date however many passengers travel that day, so its size counts
    // the days that have passengers.
    QSet<double> dias;
    for (semana.First(); !semana.Eof(); semana.Next())
        dias.insert(semana.FieldByName("DataSaida").AsDateTime().value());
    EXPECT_EQ(dias.size(), 6) << "every day of the coming week has passengers";
    EXPECT_FALSE(dias.contains(hoje.addDays(5).value())) << "the linked trips stay without tickets";

    TParametrosHistoricoPassagens h;
    h.AgenciaEmitente_Codigo = QStringLiteral("0011");
    h.AgenciaEmitente_Nome = QStringLiteral("RODOVIÁRIA DE CURITIBA");
    const TDateTime::Parts mes = hoje.decode();
    h.Mes = mes.month;
    h.Ano = mes.year;
    h.Opcao = 0;
    auto q = AbrirHistoricoPassagens(DM->Connection, h);
    EXPECT_EQ(q->FieldByName("CBilhet").AsString(), QStringLiteral("0000900101"));
    TextJob listagem;
    MontarImpressaoHistoricoPassagens(listagem, *q, h, QStringLiteral("Viação ZoriDiruvi Ltda."),
                                      QDateTime::currentDateTime());
    EXPECT_EQ(listagem.pages().size(), 1u);

    TParametrosVerificacaoHorarios v;
    v.DataInicial = hoje;
    v.DataFinal = hoje.addDays(6);
    // With all five flags on, other kinds of problem may land in the same dataset, so the loop
    // below picks the cancelled trips by their text.
    v.Validacao = ValidacaoVerificacaoHorarios(true, true, true, true, true);
    v.DataRef = hoje;
    TKyClientDataSet problemas;
    PrepararVerificacaoHorarios(problemas);
    // Erro returns the message of what the call throws, or nullopt if it throws nothing. A failure
    // stops the test here, before the dataset is read.
    ASSERT_EQ(Erro([&] { VerificarHorariosPassagens(DM->Connection, v, problemas); }), std::nullopt);
    QStringList canceladas;
    for (problemas.First(); !problemas.Eof(); problemas.Next())
        if (problemas.FieldByName("Problema").AsString() == QStringLiteral("Viagem cancelada."))
            canceladas << problemas.FieldByName("Bilhete").AsString();
    EXPECT_EQ(canceladas, QStringList({"0000900021", "0000900022", "0000900023", "0000900025"}));
}

} // namespace
