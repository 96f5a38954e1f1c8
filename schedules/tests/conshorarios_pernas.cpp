// The legs of a connection over two lines that meet at Ponta Grossa 0004: line 00010 leaves São
// Paulo 0001 at 08:00 on 10/03/2031 and reaches 0004 in 240 minutes; line 00020 leaves 0004 at
// 14:00 and reaches Curitiba 0002 in 90. Both run a seat map of four seats. The fares are bare
// coefficients: 0001-0004 costs 25.00 + 7.50 on line 00010 and 0004-0002 20.00 on line 00020 plus
// the 2.50 boarding fee of 0004; the first stretch issues the connection's discount.

#include "../../sales/engines/tests/engines_partida.h"
#include "KyTestDescontos.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "Formats.h"
#include "KyStdCtrls.h"
#include "TrechosTemposViagem.h"
#include "uConsHorarioConexaoDlg.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QTabWidget>

namespace pernas {

using kyforms::Processar;

class PernasTest : public PartidaTest {
protected:
    void SetUp() override
    {
        // The qualified call runs VendaTest's set-up and bypasses any override in PartidaTest, so
        // the trips the tests use are the ones inserted below.
        VendaTest::SetUp();
        // The boarding fee is the fixture's own; no resource, tolls, insurance or add-ons.
        exec(redeTarifas({.recurso = true, .acrescimos = true}));
        // The ids tie the rows together, so change them as a set. Trip 1 stops at 0, 240 and 330
        // minutes and trip 2 at 0 and 90; the connection takes trip 1 from section 1 to 4 and trip
        // 2 from 4 to 2, with EmitirDescto set on the first stretch alone. Schedule 1 has section
        // 1 as its reference and schedule 2 has section 4, which is what the time zone test relies
        // on. The procedure call stands after the stops and itinerary of route 2, since it can
        // only work on rows that already exist.
        exec({
            QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa) VALUES"
                           " (4, 350, 2.5, '2024-01-01')"),
            QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                           " PisoPoderConcedente_Id, Valor) VALUES (4, 1, 1, 0.1), (4, 1, 2, 0.15)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (11, 'Juridica', 'Expresso Dois',"
                           " 'Dois')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (11, '00002')"),
            QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (2, 'Ponta Grossa - Curitiba')"),
            QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                           " VALUES (21, 2, 4, 0, 0), (22, 2, 2, 100, 90)"),
            QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                           " ComplementoRotaFinal_Id) VALUES (2, 2, 2, 21, 22)"),
            QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 2)"),
            QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (1, 'Quatro', 0)"),
            QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar) VALUES"
                           " (1, 1, 1, 1, 1), (1, 2, 1, 2, 1), (1, 3, 2, 1, 1), (1, 4, 2, 2, 1)"),
            QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                           " VALUES (1, 1, 1)"),
            QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (901, NULL, NULL),"
                           " (902, '2031-01-01', NULL)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id,"
                           " Confirmado, Seccionamento_Id_Referencia) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1, 1),"
                           " (2, 2, 'Ida', '14:00', 1, 1, 1, 4)"),
            QStringLiteral("INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (21, 1, 11),"
                           " (22, 1, 13), (23, 1, 14), (25, 2, 21), (26, 2, 22)"),
            QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (21, 901), (22, 901),"
                           " (23, 901), (25, 901), (26, 901)"),
            QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado)"
                           " VALUES (1, 1, 1, 1, 1, 1, 1, 1)"),
            QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (1, 1), (2, 1)"),
            QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 902)"),
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id,"
                           " VizoPoltrona_Id, Confirmado) VALUES (1, 1, 'Normal', '2031-03-10', '08:00', 1, 1, 1),"
                           " (2, 2, 'Normal', '2031-03-10', '14:00', 1, 1, 1)"),
            QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                           " (31, 1, 11, 0), (32, 1, 13, 240), (33, 1, 14, 330), (35, 2, 21, 0), (36, 2, 22, 90)"),
            QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (1, 1, 1)"),
            QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                           " Seccionamento_Id_Final, EmitirDescto) VALUES (1, 1, 1, 4, 1), (1, 2, 4, 2, 0)"),
            QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                           " HoraRegistro, Usuario_Id) VALUES (1, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME,"
                           " 57)"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('BloqueioVendaConexaoMultiEmpresa', 'N'),"
                           " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')"),
            QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
        });
    }

    // An effective confirmed rule over every line.
    static void regra(const char* percentagem, const char* tipoTarifa, int exclusivoConexao, const char* valor = "0")
    {
        // The rule is either a percentage or a fixed fare: with valor left at "0" percentagem
        // counts, while "0" and "15" give a fixed fare of 15.00. Passing 1 for exclusivoConexao
        // makes it the connection's own rule.
        KyExecSQL(DM->Connection,
                  QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa,"
                                 " ValorTarifa, ExclusivoConexao) VALUES ('R', :P, 'Efetivo', 1, :T, :V, :X)"),
                  {{"P", QString::fromLatin1(percentagem)},
                   {"T", QString::fromUtf8(tipoTarifa)},
                   {"V", QString::fromLatin1(valor)},
                   {"X", exclusivoConexao}});
        // This must follow the insert: it receives nothing but the connection, so it can reach the
        // new rule only once the row is there.
        KyFrequenciaVendaDescontos(DM->Connection);
    }

    // The legs dialog as the lookup sets it up, in sale mode when Minimo is above 0.
    static std::unique_ptr<TFConsHorarioConexaoDlg> dialogo(int Minimo)
    {
        // The dialog comes back filled in but not loaded. Tests that read it without showing it
        // call CarregarHorarios themselves, while those that mark seats go straight to ShowModal.
        auto c = std::make_unique<TFConsHorarioConexaoDlg>();
        c->Conexao_Id = 1;
        c->Viagem_Id = 1;
        c->Agencia_Codigo = QStringLiteral("0002");
        c->Origem_Codigo = c->Embarque_Codigo = QStringLiteral("0001");
        c->Destino_Codigo = c->Desembarque_Codigo = QStringLiteral("0002");
        c->DataHoraSaida = TDateTime::fromDate(2031, 3, 10);
        // The minimum is set on the seat frame, not on the dialog, and it selects the mode: 0
        // leaves a plain query and 1 lets the tests mark seats and confirm a sale.
        c->FrameVizoPoltrona->MinMarcacaoPoltrona = Minimo;
        return c;
    }

    // The count has no filter by trip or seat, so one figure covers both legs: two seats on each
    // leg give 4.
    int holds() { return numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")); }

    static void irPara(TFConsHorarioConexaoDlg* c, int Ordem)
    {
        // A failed ASSERT leaves this helper only. The calling test then goes on with whichever
        // leg was current, so its later failures may be mere consequences of this one.
        ASSERT_TRUE(c->cdsHorario->Locate(QStringLiteral("Ordem"), Variant(Ordem)));
        // Lets the events queued by the change of row run, so that the next click falls on the
        // seat map of the new leg.
        Processar();
    }

    // The space bar on the seat's cell of the frame.
    static void clicar(TFrameVizoPoltrona* f, int poltrona)
    {
        // Looks through both grids for the first cell whose text reads as the seat number. Text
        // that is not a number converts to 0, so poltrona has to be 1 or more, or a blank cell
        // would match.
        for (TKyDBGrid* g : {f->grdVizo1, f->grdVizo2})
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (g->model()->index(r, c).data().toInt() == poltrona) {
                        // The grid's page has to be in front first, because a widget on a hidden
                        // tab page cannot take the keyboard focus that the key press needs.
                        f->pgcVizo->setCurrentWidget(g == f->grdVizo1 ? f->tabVizo1 : f->tabVizo2);
                        g->setFocus();
                        g->setCurrentIndex(g->model()->index(r, c));
                        sendKey(g, Qt::Key_Space, QStringLiteral(" "));
                        // The marking, its hold and any message are worked off before the helper
                        // returns, so callers can check holds() on the next line.
                        Processar();
                        return;
                    }
        ADD_FAILURE() << "no cell for seat " << poltrona;
    }

    static void concluir(TFBaseAss* d)
    {
        // Finish may be refused by the dialog, and this helper does not report it; the tests tell
        // the two outcomes apart by the messages shown and the number of confirmations.
        d->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
    }
};

// The connection's own 10 % comes off the issuing leg only; the other legs take the ordinary rule
// once, whatever its kind; a fixed-fare rule sets the fare less its fees; a leg without fare stops
// the load naming its stretch.
TEST_F(PernasTest, TarifasDosTrechos)
{
    // One pricing case: regras prepares the database, then come the fare of each leg and the total
    // as shown. A null erro means the load must succeed; when it is set, the three amounts stay
    // null because the loop never reads them.
    struct Caso {
        const char* nome;
        std::function<void()> regras;
        const char *primeiro, *segundo, *total, *erro;
    };
    // Without a rule the legs cost 25.00 + 7.50 = 32.50 and 20.00 + 2.50 = 22.50. The connection's
    // 10 % gives 32.50 - 3.25 = 29.25, and a common 20 % beside it touches the second leg alone:
    // 16.00 + 2.50 = 18.50. With no connection rule the 20 % applies to both, 26.00 and 18.50. A
    // fixed 15.00 still gets the boarding fee on the second leg, 17.50. The case without fare must
    // stay last, since the loop does not restore the coefficients it deletes.
    const Caso casos[] = {
        {"sem regra", [] {}, "32.50", "22.50", "55,00", nullptr},
        {"conexão", [] { regra("10", "Cheia", 1); }, "29.25", "22.50", "51,75", nullptr},
        {"conexão e comum",
         [] {
             regra("10", "Cheia", 1);
             regra("20", "Líquida", 0);
         },
         "29.25", "18.50", "47,75", nullptr},
        {"comum líquida", [] { regra("20", "Líquida", 0); }, "26.00", "18.50", "44,50", nullptr},
        {"comum cheia", [] { regra("20", "Cheia", 0); }, "26.00", "18.50", "44,50", nullptr},
        {"tarifa fixa", [] { regra("0", "Líquida", 0, "15"); }, "15.00", "17.50", "32,50", nullptr},
        {"sem tarifa", [] { exec({QStringLiteral("DELETE FROM CoeficienteTarifario WHERE VigenciaTarifa_Id = 3")}); },
         nullptr, nullptr, nullptr, "Origem x destino: 0004 x 0002\rEmbarque x desembarque: 0004 x 0002"},
    };
    for (const Caso& c : casos) {
        // Clears the rules of the previous case, which would otherwise add up with the ones the
        // next line creates.
        exec({QStringLiteral("DELETE FROM Desconto")});
        c.regras();
        // A new dialog for each case, created after its rules are in place, so no fare from an
        // earlier load can be carried over.
        auto d = dialogo(0);
        const QString erro = erroDe([&] { d->CarregarHorarios(); });
        if (c.erro) {
            // Only the end of the message is compared. It names 0004 x 0002, which shows that the
            // first leg was priced and the load stopped at the second.
            EXPECT_TRUE(erro.endsWith(QLatin1String(c.erro))) << c.nome << ": " << erro.toStdString();
            continue;
        }
        ASSERT_TRUE(erro.isEmpty()) << c.nome << ": " << erro.toStdString();
        ASSERT_EQ(d->cdsHorario->RecordCount(), 2) << c.nome;
        // PegaDado reads the current row, so the cursor is put on the first leg explicitly instead
        // of relying on where the load left it.
        d->cdsHorario->First();
        EXPECT_EQ(d->PegaDado(QStringLiteral("Tarifa")).toCurrency(), reais(c.primeiro)) << c.nome;
        d->cdsHorario->Next();
        EXPECT_EQ(d->PegaDado(QStringLiteral("Tarifa")).toCurrency(), reais(c.segundo)) << c.nome;
        EXPECT_EQ(d->lblTarifaTotalConexao->text(), QLatin1String(c.total)) << c.nome;
    }
}

// The legs in order with their own stretches, the connection's time, and the totals' texts: hours
// beyond 24 and no kilometre.
TEST_F(PernasTest, TrechosETotais)
{
    auto d = dialogo(0);
    d->CarregarHorarios();
    struct Trecho {
        int viagem;
        const char *embarque, *desembarque, *empresa;
        int tempo;
    };
    const Trecho esperados[] = {{1, "0001", "0004", "00001", 240}, {2, "0004", "0002", "00001", 90}};
    d->cdsHorario->First();
    for (const Trecho& e : esperados) {
        EXPECT_EQ(d->PegaDado(QStringLiteral("Viagem_Id")).toInt(), e.viagem);
        EXPECT_EQ(d->PegaDado(QStringLiteral("Embarque_Codigo")).toString(), QLatin1String(e.embarque));
        EXPECT_EQ(d->PegaDado(QStringLiteral("Desembarque_Codigo")).toString(), QLatin1String(e.desembarque));
        EXPECT_EQ(d->PegaDado(QStringLiteral("Empresa_Codigo")).toString(), QLatin1String(e.empresa));
        EXPECT_EQ(d->PegaDado(QStringLiteral("TempoViagem")).toInt(), e.tempo);
        d->cdsHorario->Next();
    }
    // This is the sum of the travel times, 240 + 90 = 330 minutes. The wait at Ponta Grossa before
    // the 14:00 departure is not part of it.
    EXPECT_EQ(d->lblTempoTotalConexao->text(), QStringLiteral("05:30"));
    // Route 2 brings 100 km, so the first leg accounts for the other 400.
    EXPECT_EQ(d->lblKmTotalConexao->text(), QStringLiteral("500,0"));

    TTotaisConexao t;
    // 1500 minutes must read as 25 hours and not wrap round to 01:00 as a time of day would.
    t.Minutos = 300 + 1200;
    EXPECT_EQ(t.TempoTexto(), QStringLiteral("25:00"));
    // With no distance yet the revenue per kilometre is shown as zero instead of dividing by it;
    // once both are set, 100 / 400 gives 0,25.
    EXPECT_EQ(t.ReceitaKmTexto(), QStringLiteral("0,00"));
    t.Receita = reais("100");
    t.Km = reais("400");
    EXPECT_EQ(t.ReceitaKmTexto(), QStringLiteral("0,25"));
}

// Query mode checks the current leg for sale only: leg 2 out of its schedule's days is refused
// while leg 1 confirms.
TEST_F(PernasTest, ConsultaVerificaSoOTrechoAtual)
{
    // Takes the days away from schedule 2 alone. The load below still has to succeed, as the days
    // are checked on confirming and not on listing the legs.
    exec({QStringLiteral("DELETE FROM HorarioFrequencia WHERE Horario_Id = 2")});
    auto d = dialogo(0);
    int confirmadas = 0;
    d->OnConfirmar = [&](QObject*) { ++confirmadas; };
    d->CarregarHorarios();
    d->cdsHorario->First();
    EXPECT_TRUE(erroDe([&] { d->Confirmar(); }).isEmpty());
    d->cdsHorario->Next();
    EXPECT_FALSE(erroDe([&] { d->Confirmar(); }).isEmpty());
    // The refused leg must not reach the handler, so the count stays at the one from leg 1.
    EXPECT_EQ(confirmadas, 1);
}

// Every stop of a trip from its departure at the schedule's reference section, in the stop's own
// clock: Ponta Grossa and Curitiba are an hour behind São Paulo.
TEST_F(PernasTest, TrechosETemposDaViagem)
{
    struct Parada {
        const char* codigo;
        int tempo, fuso;
        const char* chegada;
    };
    // The arrival is the departure plus TempoTotal plus the stop's offset less that of the
    // reference section. On trip 1, 08:00 + 240 minutes is 12:00 in São Paulo and 11:00 in Ponta
    // Grossa. On trip 2 the reference is itself at -60, so the offsets cancel and 14:00 + 90
    // minutes is 15:30. FusoChegada stays -60 even at that reference stop.
    const std::pair<int, std::vector<Parada>> casos[] = {
        {1, {{"0001", 0, 0, "10/03 08:00"}, {"0004", 240, -60, "10/03 11:00"}, {"0002", 330, -60, "10/03 12:30"}}},
        // Leaves its reference Ponta Grossa at 14:00 local time.
        {2, {{"0004", 0, -60, "10/03 14:00"}, {"0002", 90, -60, "10/03 15:30"}}},
    };
    for (const auto& [viagem, paradas] : casos) {
        auto q = AbrirTrechosTemposViagem(DM->Connection, viagem);
        // Stops the test when the number of stops differs, before the loop reads past the last
        // record.
        ASSERT_EQ(q->RecordCount(), int(paradas.size())) << viagem;
        for (const Parada& p : paradas) {
            EXPECT_EQ(q->FieldByName(QStringLiteral("Codigo")).AsString(), QLatin1String(p.codigo)) << viagem;
            EXPECT_EQ(q->FieldByName(QStringLiteral("TempoTotal")).AsInteger(), p.tempo) << p.codigo;
            EXPECT_EQ(q->FieldByName(QStringLiteral("FusoChegada")).AsInteger(), p.fuso) << p.codigo;
            // In this format mm is the month and nn the minutes, and writing the date as well
            // would expose an arrival that slipped to another day.
            EXPECT_EQ(
                FormatDateTime(QStringLiteral("dd/mm hh:nn"), q->FieldByName(QStringLiteral("Chegada")).AsDateTime()),
                QLatin1String(p.chegada))
                << p.codigo;
            q->Next();
        }
    }
}

// Sale mode: the legs are marked in order and never more on a later leg; the confirmation asks the
// same count everywhere; the markings are handed over held.
TEST_F(PernasTest, MarcacaoNaOrdemEMesmaQuantidade)
{
    auto d = dialogo(1);
    int confirmadas = 0, marcadas = 0;
    d->OnConfirmar = [&](QObject* s) { confirmadas += s == d.get(); };
    d->OnMarcarPoltrona = [&](QObject* s) { marcadas += s == d.get(); };
    // One answer is queued for each message expected, in order; the texts are compared after the
    // dialog closes.
    KyMessageResponder caixas{mrOk, mrOk, mrOk};
    // The script is registered before ShowModal, which blocks until the dialog closes. Seat 1 on
    // leg 2 is refused while leg 1 has none. Then leg 1 gets seats 1 and 2 and leg 2 gets seat 3,
    // so Finish finds 2 against 1 and refuses. Seat 4 evens the count, seat 2 is refused as one
    // too many, and the second Finish confirms.
    whenModal([&](QWidget*) {
        TFrameVizoPoltrona* f = d->FrameVizoPoltrona;
        irPara(d.get(), 2);
        clicar(f, 1);
        irPara(d.get(), 1);
        clicar(f, 1);
        clicar(f, 2);
        irPara(d.get(), 2);
        clicar(f, 3);
        concluir(d.get());
        clicar(f, 4);
        clicar(f, 2);
        concluir(d.get());
    });
    EXPECT_EQ(d->ShowModal(), mrOk);
    QStringList textos;
    for (const KyMessage& m : caixas.shown())
        textos << m.text;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Nenhuma marcação encontrada para a viagem anterior."),
                                   QStringLiteral("O trecho Rodoviária Tietê x Rodoviária Curitiba deve ter a mesma\r"
                                                  "quantidade de marcação da viagem anterior."),
                                   QStringLiteral("Todas as poltronas para esta viagem já foram marcadas.")}));
    // Seats 1 and 2 on the first leg and 3 and 4 on the second; the two refused clicks raise no
    // event.
    EXPECT_EQ(marcadas, 4);
    EXPECT_EQ(confirmadas, 1);
    EXPECT_EQ(holds(), 4);
    // Counts the current leg only, here leg 2, whereas the four holds span both legs.
    EXPECT_EQ(d->QuantidadePoltronaMarcada(QStringLiteral("Nova")), 2);
    // A single release has to clear the holds of both legs, not just those of the leg on screen.
    d->FrameVizoPoltrona->DesmarcarPoltronas();
    EXPECT_EQ(holds(), 0);
}

// Under the block, a leg of another company refuses the marking and releases every new one;
// cancelling asks before releasing, and No keeps the dialog and the hold.
TEST_F(PernasTest, BloqueioMultiEmpresaECancelamento)
{
    exec({QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome = 'BloqueioVendaConexaoMultiEmpresa'"),
          QStringLiteral("UPDATE Linha SET Pessoa_Id = 11 WHERE Id = 2")});
    auto d = dialogo(1);
    // The answers are OK to the block, No to the first Cancel and Yes to the second; another
    // message in between would shift them.
    KyMessageResponder caixas{mrOk, mrNo, mrYes};
    int aberta = 0;
    whenModal([&](QWidget*) {
        TFrameVizoPoltrona* f = d->FrameVizoPoltrona;
        clicar(f, 1);
        irPara(d.get(), 2);
        clicar(f, 1);
        // The hold taken on leg 1 goes as well, not just the refused one. The seat marked next on
        // leg 1 then shows that the sale can start again.
        EXPECT_EQ(holds(), 0);
        irPara(d.get(), 1);
        clicar(f, 2);
        d->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        // Checked inside the script, between the two cancels, because the second one closes the
        // dialog and drops the hold.
        aberta += d->isVisible() && holds() == 1;
        d->Assistente->button(WizardButtonKind::Cancel)->click();
    });
    EXPECT_EQ(d->ShowModal(), mrCancel);
    ASSERT_EQ(caixas.shown().size(), 3);
    EXPECT_EQ(caixas.shown().at(0).text,
              QStringLiteral("ATENÇÃO!\rNão é possível a venda com passagens de empresas diferentes!"));
    EXPECT_EQ(caixas.shown().at(1).text,
              QStringLiteral("Esta ação libera todas poltronas marcadas.\rDeseja continuar mesmo assim?"));
    EXPECT_EQ(aberta, 1);
    EXPECT_EQ(holds(), 0);
    // The remembered company is that of the last accepted marking; the refused leg of company
    // 00002 must not replace it.
    EXPECT_EQ(d->MarcacaoAnterior_Empresa, QStringLiteral("00001"));
}

// A sales screen's lookup on the connection row: a blocked connection refuses the pick; otherwise
// the pick opens the legs, their confirmation closes the lookup as confirmed with the legs'
// markings only, the reads follow the selected leg, and the caller's release leaves no hold.
TEST_F(PernasTest, ConsultaDeHorariosNaLinhaDeConexao)
{
    QWidget chamador;
    chamador.setWindowTitle(QStringLiteral("Venda"));
    auto* d = CreateForm<TFConsHorarioDlg>(&chamador);
    for (auto [e, c] : {std::pair{d->edtOrigem_Codigo, "0001"}, std::pair{d->edtDestino_Codigo, "0002"},
                        std::pair{d->edtEmbarque_Codigo, "0001"}, std::pair{d->edtDesembarque_Codigo, "0002"},
                        std::pair{d->edtAgencia_Codigo, "0002"}}) {
        e->setText(QString::fromLatin1(c));
        // Setting the text from code does not take the user's path of leaving the field, so each
        // code is validated by hand.
        e->Validate();
    }
    d->edtDataViagem->setAsDate(TDateTime::fromDate(2031, 3, 10));
    d->ckbMostrarTarifa->setChecked(false);
    d->MinMarcacaoPoltrona = 1;
    int marcadas = 0, confirmadas = 0;
    QObject* remetente = nullptr;
    d->OnMarcarPoltrona = [&](QObject* s) {
        ++marcadas;
        remetente = s;
    };
    d->OnConfirmar = [&](QObject* s) { confirmadas += s == d; };
    chamador.show();

    // Moves to the schedules page, lets pending events run and selects the connection's row. Both
    // modal runs start with it, and its result tells whether the row was found.
    const auto conexao = [d] {
        d->Assistente->setActivePage(d->pagHorario);
        Processar();
        return d->cdsHorario->Locate(QStringLiteral("Conexao_Id"), Variant(1));
    };
    KyMessageResponder caixas{mrOk};
    // The blocked status is added beside the fixture's normal one. Deleting it later is therefore
    // enough to free the connection for the second run.
    exec({QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                         " HoraRegistro, Usuario_Id) VALUES (1, 'Bloqueada', 'X', CURRENT_DATE, CURRENT_TIME, 57)")});
    whenModal([&](QWidget*) {
        ASSERT_TRUE(conexao());
        EXPECT_TRUE(d->mniConsHorarioConexao->isVisible());
        clicar(d->FrameVizoPoltrona, 1);
        d->Assistente->button(WizardButtonKind::Cancel)->click();
    });
    // Goes back to the first page before each ShowModal, so that the script's move to the
    // schedules page is a real change of page both times.
    d->Assistente->setActivePage(d->pagMestre);
    EXPECT_EQ(d->ShowModal(), mrCancel);
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown().first().text, QStringLiteral("Conexão de horários bloqueada."));

    exec({QStringLiteral("DELETE FROM HorarioConexaoSituacao WHERE Situacao = 'Bloqueada'")});
    TFConsHorarioConexaoDlg* legs = nullptr;
    whenModal([&](QWidget*) {
        ASSERT_TRUE(conexao());
        // The inner script has to be registered before the click at the end of the outer one,
        // since that click opens the legs and returns only after they close.
        whenModal(
            [&](QWidget* w) {
                legs = qobject_cast<TFConsHorarioConexaoDlg*>(w);
                ASSERT_NE(legs, nullptr);
                EXPECT_EQ(legs->windowTitle(), d->windowTitle() + QStringLiteral(" :: Consulta de conexões"));
                // Clicks without choosing a leg first, so the legs must open on leg 1.
                clicar(legs->FrameVizoPoltrona, 2);
                irPara(legs, 2);
                clicar(legs->FrameVizoPoltrona, 3);
                concluir(legs);
            },
            d);
        // Limits an earlier pick on an ordinary row would have left on the lookup's own frame.
        d->FrameVizoPoltrona->MinMarcacaoPoltrona = 1;
        clicar(d->FrameVizoPoltrona, 1);
    });
    d->Assistente->setActivePage(d->pagMestre);
    EXPECT_EQ(d->ShowModal(), mrOk);
    // One marking for each leg. The seat clicked in the lookup only opened the legs and is not
    // reported.
    EXPECT_EQ(marcadas, 2);
    // The marking event names the legs dialog as its sender, while the confirmation counted below
    // must come from the lookup itself.
    EXPECT_EQ(remetente, legs);
    EXPECT_EQ(confirmadas, 1);
    EXPECT_EQ(holds(), 2) << "no hold of the lookup's own pick";
    ASSERT_NE(d->cdsMarcacaoConexao, nullptr);
    EXPECT_EQ(d->cdsMarcacaoConexao->RecordCount(), 2);
    // The legs were closed on leg 2, so the lookup's reads now give that trip and its single new
    // seat, not the connection row's own data.
    EXPECT_EQ(d->PegaDado(QStringLiteral("Viagem_Id")).toInt(), 2);
    EXPECT_EQ(d->QuantidadePoltronaMarcada(QStringLiteral("Nova")), 1);
    // Releasing through the lookup must reach the holds taken by the legs, on both trips.
    d->DesmarcarPoltronas();
    EXPECT_EQ(holds(), 0);
}

} // namespace pernas
