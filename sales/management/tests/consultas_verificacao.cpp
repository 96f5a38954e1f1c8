// The schedule check: the tickets of departures stopped, blocked, cancelled, concluded or off their
// frequency listed with the verifier's message, each check switched off by its option, the tickets
// skipped by the options or without a departure time, one verifier run per departure giving the list
// of one run per ticket, and the screen's counts and Cancel.

#include "KyMessageBox.h"
#include "VerificacaoHorarios.h"
#include "uGestaoPassagens.h"
#include "uVerificarHorarioPas.h"

#include "consultas_apoio.h"

#include <QLabel>
#include <QTimer>

namespace consultasTeste {
namespace {

using kyforms::Erro;
using P = TParametrosVerificacaoHorarios;

// Sets up one 07:00 departure a day from 1 to 6 June, each with a state of its own, so the date of
// a ticket tells which message it must get. The tests compare lists and counts worked out from
// these rows.
class VerificacaoTeste : public ConsultasTeste {
protected:
    // Registered once for the whole suite; the screen test at the end relies on it and does not
    // register again.
    static void SetUpTestSuite() { RegistrarGestaoPassagens(); }

    void SetUp() override
    {
        ConsultasTeste::SetUp();
        // The trip situations are dated in 2020 so that they are already in force on the reference
        // day, which is today. Of the fourteen tickets, two are on the 1st, which has no problem,
        // four on the 2nd, one of them without a time, and five on the 3rd, one of them on the
        // unknown line; the 4th, 5th and 6th have one each. The reservation without a seat and the
        // ECF ticket are there for the options that skip them.
        exec({
            // The 07:00 schedule runs on 1 to 5 June (dated runs), its trips then: on the 2nd blocked
            // for agencies, on the 3rd cancelled, on the 4th concluded; the schedule stopped on the
            // 5th; on the 6th it does not run.
            "INSERT INTO HorarioData (Horario_Id, DataSaida) VALUES (9801, '2030-06-01'), (9801, '2030-06-02'),"
            " (9801, '2030-06-03'), (9801, '2030-06-04'), (9801, '2030-06-05')",
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
            " (9801, 9801, '2030-06-01', '07:00', 1), (9802, 9801, '2030-06-02', '07:00', 1),"
            " (9803, 9801, '2030-06-03', '07:00', 1), (9804, 9801, '2030-06-04', '07:00', 1),"
            " (9805, 9801, '2030-06-05', '07:00', 1)",
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, DataSituacao) VALUES"
            " (9802, 'Bloqueada', 'Agência', '2020-01-01'), (9803, 'Cancelada', NULL, '2020-01-01'),"
            " (9804, 'Concluída', NULL, '2020-01-01')",
            "INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES (9801, '2030-06-05', "
            "'2030-06-05')",
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, Sentido, Venda,"
            " Saida, HorInic, Viagem, HorPart, Poltrona, Categ, NomePass, Fone) VALUES"
            " (9811, '08811', '08811', '       BPR', '    1', '0000000011', '0801', '08801', '1', '2030-05-01',"
            "  '2030-06-01', '07:00', '2030-06-01', '07:00', '01', '88', 'ANA', '41 1111'),"
            " (9812, '08811', '08811', '       BPR', '    1', '0000000012', '0801', '08801', '1', '2030-05-01',"
            "  '2030-06-01', '07:00', '2030-06-01', '07:00', '02', '88', 'BETO', NULL),"
            " (9821, '08811', '08811', '       BPR', '    1', '0000000021', '0801', '08801', '1', '2030-05-02',"
            "  '2030-06-02', '07:00', '2030-06-02', '07:00', '01', '88', 'CAIO', NULL),"
            " (9822, '08811', '08811', '       BPR', '    1', '0000000022', '0801', '08801', '1', '2030-05-02',"
            "  '2030-06-02', '07:00', '2030-06-02', '07:00', '02', '88', 'DANI', NULL),"
            " (9823, '08811', '08811', '       BPR', '    1', '0000000023', '0801', '08801', '1', '2030-05-02',"
            "  '2030-06-02', '07:00', '2030-06-02', '07:00', '03', '88', 'EDU', NULL),"
            " (9824, '08811', '08811', '       BPR', '    1', '0000000024', '0801', '08801', '1', '2030-05-02',"
            "  '2030-06-02', NULL, '2030-06-02', NULL, '04', '88', 'SEM HORA', NULL),"
            " (9831, '08811', '08811', '       BPR', '    1', '0000000031', '0801', '08801', '1', '2030-05-03',"
            "  '2030-06-03', '07:00', '2030-06-03', '07:00', '01', '88', 'FABI', NULL),"
            " (9832, '08811', '08811', '   RESERVA', '99999', '0000000032', '0801', '08801', '1', '2030-05-03',"
            "  '2030-06-03', '07:00', '2030-06-03', '07:00', NULL, '88', 'GIL', NULL),"
            " (9833, '08811', '08811', '       ECF', '    1', '0000000033', '0801', '08801', '1', '2030-05-03',"
            "  '2030-06-03', '07:00', '2030-06-03', '07:00', '04', '88', 'HELO', NULL),"
            // Sold before the trip was cancelled: today's situation counts, not the sale day's.
            " (9834, '08811', '08811', '       BPR', '    1', '0000000034', '0801', '08801', '1', '2019-12-01',"
            "  '2030-06-03', '07:00', '2030-06-03', '07:00', '05', '88', 'HUGO', NULL),"
            " (9841, '08811', '08811', '       BPR', '    1', '0000000041', '0801', '08801', '1', '2030-05-04',"
            "  '2030-06-04', '07:00', '2030-06-04', '07:00', '01', '88', 'IVO', NULL),"
            " (9851, '08811', '08811', '       BPR', '    1', '0000000051', '0801', '08801', '1', '2030-05-05',"
            "  '2030-06-05', '07:00', '2030-06-05', '07:00', '01', '88', 'JOTA', NULL),"
            " (9861, '08811', '08811', '       BPR', '    1', '0000000061', '0801', '08801', '1', '2030-05-06',"
            "  '2030-06-06', '07:00', '2030-06-06', '07:00', '01', '88', 'KIKO', NULL),"
            // A line the registry does not have.
            " (9871, '08811', '08811', '       BPR', '    1', '0000000071', '0801', '77777', '1', '2030-05-06',"
            "  '2030-06-03', '07:00', '2030-06-03', '07:00', '01', '88', 'LEO', NULL)",
        });
    }

    // The starting point of the direct runs: all six days, all five checks switched on and today
    // as reference day. It is returned by value, so a case can alter its own copy freely.
    static P Parametros()
    {
        P p;
        p.DataInicial = TDateTime::fromDate(2030, 6, 1);
        p.DataFinal = TDateTime::fromDate(2030, 6, 6);
        p.Validacao = ValidacaoVerificacaoHorarios(true, true, true, true, true);
        p.DataRef = TDateTime::today();
        return p;
    }
};

// Runs the check once over the whole period, then asks the verifier again ticket by ticket.
// Grouping the tickets by departure must change only the number of verifier runs, never the
// message a ticket gets.
TEST_F(VerificacaoTeste, PartidasComProblemaListadasComAMensagem)
{
    TKyClientDataSet d;
    // The dataset is given its structure before the check writes rows into it.
    PrepararVerificacaoHorarios(d);
    // The problem rows go into the dataset, while the counts and the sign of completion come back
    // in the result.
    const TResultadoVerificacaoHorarios r = VerificarHorariosPassagens(DM->Connection, Parametros(), d);
    // Tickets 11 and 12 are absent because the trip of 1 June is in order, ticket 24 because it
    // has no time to check, and ticket 71 because its line is not registered.
    const QStringList esperadas = {
        "0000000021|02/06/2030|07:00|Viagem bloqueada.",
        "0000000022|02/06/2030|07:00|Viagem bloqueada.",
        "0000000023|02/06/2030|07:00|Viagem bloqueada.",
        "0000000031|03/06/2030|07:00|Viagem cancelada.",
        "0000000032|03/06/2030|07:00|Viagem cancelada.",
        "0000000033|03/06/2030|07:00|Viagem cancelada.",
        "0000000034|03/06/2030|07:00|Viagem cancelada.",
        "0000000041|04/06/2030|07:00|Viagem concluída.",
        "0000000051|05/06/2030|07:00|Horário paralisado.",
        "0000000061|06/06/2030|07:00|A data informada não está na frequência do horário.",
    };
    EXPECT_EQ(Linhas(d, {"Bilhete", "DataSaida", "HoraSaida", "Problema"}), esperadas);
    EXPECT_TRUE(r.Concluida);
    EXPECT_EQ(r.Total, 13) << "the ticket without a time is read";
    // The thirteen read, less the one without a time.
    EXPECT_EQ(r.Processadas, 12);
    // Three blocked, four cancelled, one concluded, one on the stopped schedule and one off the
    // frequency.
    EXPECT_EQ(r.Problemas, 10);
    // The twelve processed tickets fall on six departures as 2 + 3 + 4 + 1 + 1 + 1. A count of
    // twelve here would mean that the verifier ran for each ticket.
    EXPECT_EQ(r.Verificacoes, 6) << "one run per departure";

    // One run per ticket says the same of each.
    for (d.First(); !d.Eof(); d.Next()) {
        // A new verifier for each ticket, so that no message is left over from the one before.
        TKyHorarioVerifica v;
        // Direction, time and category are written out because the listed tickets share them; line
        // and date come from the row. Executar answers false when it finds a problem and leaves
        // the text in MsgErro.
        EXPECT_FALSE(v.Executar({.Connection = &DM->Connection,
                                 .Linha = d.FieldByName("Linha").AsString(),
                                 .Sentido = QStringLiteral("Ida"),
                                 .DataSaida = d.FieldByName("DataSaida").AsDateTime(),
                                 .HoraSaida = TDateTime::fromTime(7, 0),
                                 .DataRef = TDateTime::today(),
                                 .Categoria = QStringLiteral("88"),
                                 .Validacao = Parametros().Validacao}));
        EXPECT_EQ(v.MsgErro(), d.FieldByName("Problema").AsString())
            << d.FieldByName("Bilhete").AsString().toStdString();
    }
    // The fifth row is the reservation of GIL: its NULL seat comes out as empty text and its model
    // without the padding. With too short a list, value(4) gives an empty string and the
    // comparison fails without reading past the end.
    EXPECT_EQ(Linhas(d, {"Empresa", "Linha", "DataVenda", "Modelo", "Poltrona", "Passageiro"}).value(4),
              QStringLiteral("08811|08801|03/05/2030|RESERVA||GIL"));
}

// Each case switches off one thing from the full set of parameters, and its expected list is the
// ten problem tickets less those the option covers.
TEST_F(VerificacaoTeste, OpcoesDesligamVerificacoesEPassagens)
{
    // Without the blocking check, for example, tickets 21, 22 and 23 leave the list and seven
    // remain: their trip has no other problem to report. The with call returns the changed set, so
    // its result must be assigned back. A company without tickets in the period gives an empty
    // list, not an error.
    const struct {
        const char* caso;
        std::function<void(P&)> opcao;
        const char* bilhetes;
    } casos[] = {
        {"sem bloqueio", [](P& p) { p.Validacao = p.Validacao.with(hvBloqueio, false); },
         "0000000031|0000000032|0000000033|0000000034|0000000041|0000000051|0000000061"},
        {"sem cancelamento", [](P& p) { p.Validacao = p.Validacao.with(hvCancelamento, false); },
         "0000000021|0000000022|0000000023|0000000041|0000000051|0000000061"},
        {"sem conclusão", [](P& p) { p.Validacao = p.Validacao.with(hvConclusao, false); },
         "0000000021|0000000022|0000000023|0000000031|0000000032|0000000033|0000000034|0000000051|0000000061"},
        {"sem paralisação", [](P& p) { p.Validacao = p.Validacao.with(hvParalisacao, false); },
         "0000000021|0000000022|0000000023|0000000031|0000000032|0000000033|0000000034|0000000041|0000000061"},
        {"sem frequência", [](P& p) { p.Validacao = p.Validacao.with(hvFrequencia, false); },
         "0000000021|0000000022|0000000023|0000000031|0000000032|0000000033|0000000034|0000000041|0000000051"},
        {"sem reservas nem ECF",
         [](P& p) {
             // This leaves out ticket 32, a reservation, and ticket 33, an ECF one, though their
             // trip is cancelled. The next case drops ticket 32 alone, as the ECF ticket has a
             // seat.
             p.VerificarReserva = false;
             p.VerificarECF = false;
         },
         "0000000021|0000000022|0000000023|0000000031|0000000034|0000000041|0000000051|0000000061"},
        {"sem as passagens sem poltrona", [](P& p) { p.VerificarSemPoltrona = false; },
         "0000000021|0000000022|0000000023|0000000031|0000000033|0000000034|0000000041|0000000051|0000000061"},
        {"um dia e a hora",
         [](P& p) {
             // Both ends on the same day include that day, and only ticket 41 departs on it.
             p.DataInicial = p.DataFinal = TDateTime::fromDate(2030, 6, 4);
             p.HoraSaida = TDateTime::fromTime(7, 0);
             // The direction is accepted in small letters; the ticket itself stores it as 1.
             p.Sentido = QStringLiteral("ida");
         },
         "0000000041"},
        {"outra empresa", [](P& p) { p.Empresa_Codigo = QStringLiteral("08812"); }, ""},
    };
    for (const auto& c : casos) {
        P p = Parametros();
        c.opcao(p);
        // A new dataset for each case, so the list holds the rows of this run alone.
        TKyClientDataSet d;
        PrepararVerificacaoHorarios(d);
        VerificarHorariosPassagens(DM->Connection, p, d);
        EXPECT_EQ(Coluna(d, "Bilhete"), QString::fromLatin1(c.bilhetes)) << c.caso;
    }
}

// Covers the same check through the screen: a refused period, a full run, a cancelled run and one
// more run after it. The order matters, since the later runs reuse the dates and line entered for
// the first.
TEST_F(VerificacaoTeste, TelaContaOQueLeuEPodeSerCancelada)
{
    auto* f = ExibirVerificarHorarioPas();
    EXPECT_EQ(f->edtDataInicial->Text(), f->edtDataFinal->Text()) << "both start at the section's day";
    f->edtDataInicial->setAsDate(TDateTime::fromDate(2030, 6, 2));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 6, 1));
    // The inverted period is refused when moving to the next page, before anything is checked.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->edtDataInicial->setAsDate(TDateTime::fromDate(2030, 6, 1));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 6, 6));
    f->edtLinha_Codigo->setText(QStringLiteral("8801"));
    // Validating the short code 8801 finds the line and fills in its company. The filter on that
    // line does not lower the counts below, because all thirteen tickets read are on it.
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtEmpresa_Codigo->Text(), QStringLiteral("08811")) << "the line's company comes with it";
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    // The panels must show the same three counts as the direct call, each with its leading blank.
    EXPECT_EQ(QStringList({f->pnlTotal->text(), f->pnlProcessadas->text(), f->pnlProblemas->text()}),
              QStringList({" Total: 13", " Processadas: 12", " Problemas: 10"}));

    // Cancelled at the first ticket of the next run (the form refusing to close meanwhile).
    f->Assistente->setActivePage(f->pagMestre);
    // Stands ready to answer Yes to a question from the form, since nobody is there to press the
    // button.
    KyMessageResponder sim{mrYes};
    // Starts as true, so that false afterwards can only come from the form's own refusal.
    bool fechava = true;
    // The timer is set before the run because selectNextPage does not return until the run ends.
    // It fires when the run lets events through. The close is tried first, while the check is
    // still going, and only then is Cancel pressed. The flag is captured by reference and must
    // outlive the run.
    QTimer::singleShot(0, [f, &fechava] {
        f->FormCloseQuery(fechava);
        f->btnCancelarClick();
    });
    // A cancelled run ends in a silent abort, which Erro reports as this text, and not in a
    // message to the user.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("(abort)"));
    EXPECT_FALSE(fechava);
    // The result page is not opened for an unfinished run.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(f->pnlTotal->text(), QStringLiteral(" Total: 13"));
    // The parameters must be open to editing after a cancel, ready for another run.
    EXPECT_TRUE(f->edtLinha_Codigo->isEnabled());

    // "Verificar frequência" cleared: the departure off its frequency is no problem.
    f->chkSemFreq->setChecked(false);
    // The run after the cancelled one must go to its end, so the request to cancel must not
    // linger.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // Ticket 61 was the only one off the frequency: ten less one.
    EXPECT_EQ(f->pnlProblemas->text(), QStringLiteral(" Problemas: 9"));
    kyforms::LiberarForms();
}

} // namespace
} // namespace consultasTeste
