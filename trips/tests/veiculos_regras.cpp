// The scale's trip-vehicle rules over the real tables: which tickets lose their seat when a
// smaller vehicle takes a stretch of a road trip, the save stopped behind the list (and a
// non-road line not checked), the delete taking the transshipment, its reasons' classifications
// and the companion rows with it, and the rights.

#include "KyDBClient.h"
#include "KyDB.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uMsgDadosDlg.h"
#include "uServicos.h"
#include "uViagemVeiculoDlg.h"

#include "veiculos_apoio.h"

#include <QLabel>

namespace veiculos {
namespace {

using kyforms::Erro;

// Only the two tests about sold seats need this fixture; the delete and rights tests run on
// VeiculoTeste directly, with no ticket in play.
class AssentosVeiculo : public VeiculoTeste {
protected:
    // A ticket of the trip on the seat, boarding and alighting at the sections, travelling on the
    // date (an SQL expression).
    void Passagem(int poltrona, const char* embarque, const char* desembarque, const char* modelo = "BPR",
                  const char* serie = "1", const char* data = "CURRENT_DATE", const char* situacao = "N")
    {
        // The seat is bound once and used twice, so seat 44 gives ticket 0000000044 in seat '44',
        // and two tickets on one seat would share a number. The travel date is pasted into the
        // text because a bound CURRENT_DATE would arrive as a plain string. Model and series stay
        // bound, which keeps the leading blanks of values such as "   RESERVA".
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                            " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, SitBilh, NomePass, Fone)"
                            " VALUES ('00001', :M, :S, LPAD(:P, 10, '0'), '00100', :E, :D, '1', %1, CURRENT_DATE,"
                            " '08:00', '08:00', LPAD(:P, 2, '0'), :Sit, 'ZZ PASSAGEIRO', '4899990000')")
                 .arg(QLatin1String(data)),
             {{"M", QString::fromLatin1(modelo)},
              {"S", QString::fromLatin1(serie)},
              {"P", poltrona},
              {"E", QString::fromLatin1(embarque)},
              {"D", QString::fromLatin1(desembarque)},
              {"Sit", QString::fromLatin1(situacao)}});
    }
};

// Each row states one ticket, the surroundings that matter to it, and whether the query must list
// it. Neighbouring rows differ in as little as possible, so a failure points at one rule.
TEST_F(AssentosVeiculo, OsBilhetesQuePerdemAPoltronaNoTrechoDoVeiculo)
{
    struct Caso {
        const char* nome;
        int poltrona;
        const char* embarque;
        const char* desembarque;
        const char* modelo;
        const char* serie;
        const char* data;
        const char* situacao;
        bool voucher;
        // Adds a CarroTransito row on item[1], which here decides whether an expired sale or
        // voucher reservation still counts.
        bool digitadoNoEmbarque;
        int outroVeiculoEm; // a stop (1 to 4) where another assignment begins, 0 none
        // The section code where the vehicle under test takes over; it is compared with where the
        // passenger boards and alights.
        const char* veiculoEm;
        bool listado;
    };
    const char* ontem = "CURRENT_DATE - INTERVAL 1 DAY";
    const char* amanha = "CURRENT_DATE + INTERVAL 1 DAY";
    // The stretch includes its first stop and excludes its last. With the vehicle starting at
    // 0004, a ticket 0001 to 0004 is already over and stays out, while 0004 to 0002 is listed.
    // With another assignment from stop 3, boarding at 0004 belongs to that one, yet 0001 to 0002
    // still crosses the first stretch. An expired reservation drops out at once if plain; with
    // series 99999 or a voucher it drops out only once a car has been typed in.
    const Caso casos[] = {
        {"poltrona que falta no trecho", 44, "0001", "0002", "BPR", "1", "CURRENT_DATE", "N", false, false, 0, "0001",
         true},
        {"poltrona que o veículo tem", 40, "0001", "0002", "BPR", "1", "CURRENT_DATE", "N", false, false, 0, "0001",
         false},
        {"desembarca onde o veículo começa", 44, "0001", "0004", "BPR", "1", "CURRENT_DATE", "N", false, false, 0,
         "0004", false},
        {"embarca onde o veículo começa", 44, "0004", "0002", "BPR", "1", "CURRENT_DATE", "N", false, false, 0, "0004",
         true},
        {"embarca onde o próximo veículo assume", 44, "0004", "0002", "BPR", "1", "CURRENT_DATE", "N", false, false, 3,
         "0001", false},
        {"desembarca depois de onde o próximo assume", 44, "0001", "0002", "BPR", "1", "CURRENT_DATE", "N", false,
         false, 3, "0001", true},
        {"bilhete cancelado", 44, "0001", "0002", "BPR", "1", "CURRENT_DATE", "C", false, false, 0, "0001", false},
        {"reserva vencida", 44, "0001", "0002", "   RESERVA", "    1", ontem, "N", false, false, 0, "0001", false},
        {"reserva vigente", 44, "0001", "0002", "   RESERVA", "    1", amanha, "N", false, false, 0, "0001", true},
        {"reserva da venda vencida sem digitação", 44, "0001", "0002", "   RESERVA", "99999", ontem, "N", false, false,
         0, "0001", true},
        {"reserva da venda vencida com carro digitado", 44, "0001", "0002", "   RESERVA", "99999", ontem, "N", false,
         true, 0, "0001", false},
        {"reserva de voucher vencida sem digitação", 44, "0001", "0002", "   RESERVA", "    1", ontem, "N", true, false,
         0, "0001", true},
        {"reserva de voucher vencida com carro digitado", 44, "0001", "0002", "   RESERVA", "    1", ontem, "N", true,
         true, 0, "0001", false},
    };
    // SetUp runs once for the whole test, not once per row, so each pass must first remove what
    // the previous one left: tickets, vouchers, assignments and typed cars.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec(QStringLiteral("DELETE FROM RoDaz.MVDQA50"));
        Exec(QStringLiteral("DELETE FROM AlpPassagemReserva"));
        // The assignment holds no trip id of its own here, so the trip is reached through
        // ViagemItem; the typed cars below are cleared the same way.
        Exec(QStringLiteral("DELETE ViagemVeiculo FROM ViagemVeiculo JOIN ViagemItem ON ViagemItem.Id = "
                            "ViagemVeiculo.ViagemItem_Id WHERE ViagemItem.Viagem_Id = :V"),
             {{"V", viagem}});
        Exec(QStringLiteral("DELETE CarroTransito FROM CarroTransito JOIN ViagemItem ON ViagemItem.Id = "
                            "CarroTransito.ViagemItem_Id WHERE ViagemItem.Viagem_Id = :V"),
             {{"V", viagem}});
        Passagem(c.poltrona, c.embarque, c.desembarque, c.modelo, c.serie, c.data, c.situacao);
        // MAX(Id) is the ticket just written, since the table was emptied at the top of the pass
        // and holds that row alone.
        if (c.voucher)
            Exec(QStringLiteral("INSERT INTO AlpPassagemReserva (MVDQA50_Id) SELECT MAX(Id) FROM RoDaz.MVDQA50"));
        if (c.digitadoNoEmbarque)
            Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id) VALUES (:I)"), {{"I", item[1]}});
        if (c.outroVeiculoEm)
            Escalar(c.outroVeiculoEm, 1);
        auto q = escalaVeiculo::PassagensSemPoltrona(C(), viagem, QString::fromLatin1(c.veiculoEm), 2);
        // With one ticket in the table, the count alone tells whether it was listed.
        EXPECT_EQ(q->RecordCount(), c.listado ? 1 : 0);
    }
}

TEST_F(AssentosVeiculo, UmaLinhaRodoviariaNaoGravaOVeiculoQueTiraPoltronasOutrasNaoVerificam)
{
    // Seats 42 and 44 are the ones vehicle 2 lacks, and 12 is one it has. The ticket in 44 boards
    // later, at 0004, but still inside the stretch that starts at 0001.
    Passagem(42, "0001", "0002");
    Passagem(44, "0004", "0002");
    Passagem(12, "0001", "0002");
    // The road type has to come first: its refused post leaves the table empty, so the charter
    // pass can expect exactly one row. In the other order the charter's row would still be there
    // when zero is expected.
    for (const QString& tipo : {QStringLiteral("rodoviário"), QStringLiteral("Fretamento")}) {
        SCOPED_TRACE(tipo.toStdString());
        Exec(QStringLiteral("UPDATE Linha SET Tipo = :T"), {{"T", tipo}});
        TEscalaVeiculoViagem escala(C(), viagem);
        const bool rodoviario = tipo != QStringLiteral("Fretamento");
        QString mensagem;
        QStringList poltronas, rotulos;
        // The handler is set up before Post because the dialog opens inside Post. No handler is
        // set for the charter line, where no dialog is expected.
        if (rodoviario)
            whenModal([&](QWidget* w) {
                auto* d = qobject_cast<TFMsgDadosDlg*>(w);
                // Inside a lambda ASSERT_NE leaves only the lambda; the test goes on and the
                // comparisons after Post then fail on empty values.
                ASSERT_NE(d, nullptr);
                mensagem = d->Msg();
                DataSet* ds = d->DataSource->DataSet();
                for (ds->First(); !ds->Eof(); ds->Next())
                    poltronas << ds->FieldByName("Poltrona").AsString();
                // Labels are gathered in field order, so the later comparison pins both the
                // captions and the order of the columns.
                for (const auto& f : ds->Fields())
                    rotulos << f->DisplayLabel();
                d->btnOk->click();
                closeIfOpen(*d);
            });
        escala.ViagemVeiculo().Append();
        escala.ViagemVeiculo().ForceValue(QStringLiteral("ViagemItem_Id"), item[1]);
        escala.ViagemVeiculo().ForceValue(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        escala.ViagemVeiculo().ForceValue(QStringLiteral("Veiculo_Id"), 2);
        escala.ViagemVeiculo().ForceValue(QStringLiteral("Veiculo_Codigo"), QStringLiteral("102"));
        const auto erro = Erro([&] { escala.ViagemVeiculo().Post(); });
        if (rodoviario) {
            // The refusal has no error text of its own, as the dialog has already told the user;
            // Erro gives such a silent abort back as "(abort)".
            EXPECT_EQ(erro, QStringLiteral("(abort)"));
            EXPECT_EQ(mensagem,
                      QStringLiteral("As passagens abaixo estão marcadas em poltronas que não estão disponíveis neste "
                                     "veículo."));
            EXPECT_EQ(poltronas.join(u','), QStringLiteral("42,44"));
            EXPECT_EQ(rotulos.join(u','), QStringLiteral("Empresa,Modelo,Série,Bilhete,Embarque,Desembarque,Poltrona,"
                                                         "Passageiro,Telefone"));
            // After the refusal the record is still being edited, so the user can choose another
            // vehicle without starting again, and nothing has reached the table.
            EXPECT_TRUE(escala.ViagemVeiculo().IsEditing());
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 0);
        } else {
            EXPECT_FALSE(erro) << erro->toStdString();
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 1);
        }
    }
}

TEST_F(VeiculoTeste, ExcluirUmVeiculoLevaABaldeacaoComSeusMotivosClassificacoesEAcompanhantes)
{
    // Two assignments, at stops 1 and 3; only the second carries a transshipment, so the delete
    // has something to take and something to spare.
    Escalar(1, 1);
    const int troca = Escalar(3, 2, 1);
    const int baldeacao = Baldear(troca);
    // INSERT with SELECT gives one classified reason to each item of this transshipment, whatever
    // their number or ids.
    Exec(QStringLiteral("INSERT INTO BaldeacaoItemMotivo (BaldeacaoItem_Id, MotivoBaldeacaoSubTipo_Id)"
                        " SELECT Id, 1 FROM BaldeacaoItem WHERE Baldeacao_Id = :B"),
         {{"B", baldeacao}});
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoVeiculo (ViagemVeiculo_Id, Veiculo_Id) VALUES (:V, 1)"),
         {{"V", troca}});
    TEscalaVeiculoViagem escala(C(), viagem);
    // ASSERT rather than EXPECT: if the row were not found, Delete would act on whichever record
    // happened to be current.
    ASSERT_TRUE(escala.ViagemVeiculo().Locate(QStringLiteral("Id"), troca));
    escala.ViagemVeiculo().Delete();
    // The counts cover whole tables, so no orphan can hide under another id. Table names cannot be
    // bound, hence the text substitution.
    for (const char* t : {"Baldeacao", "BaldeacaoItem", "BaldeacaoItemMotivo", "ViagemVeiculoVeiculo"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    // The assignment at stop 1 must survive.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 1);
}

TEST_F(VeiculoTeste, SemODireitoNadaMudaEUmVeiculoCanceladoNaoSeAltera)
{
    // The trip's single assignment is cancelled, so it is the record that Edit and Delete meet
    // below.
    const int cancelado = Escalar(1, 1);
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id, DataCancel) VALUES (:V, CURRENT_DATE)"),
         {{"V", cancelado}});
    TEscalaVeiculoViagem escala(C(), viagem);
    // Tried while the right is still held, so the refusal can only come from the cancellation.
    EXPECT_EQ(Erro([&] { escala.ViagemVeiculo().Edit(); }), QStringLiteral("Não é permitido alterar."));
    kyforms::Direito("actEscalarVeiculo", false);
    const QString semDireito = QStringLiteral("Usuário sem permissão para esta operação:\rEscalar veículos");
    EXPECT_EQ(Erro([&] { escala.ViagemVeiculo().Append(); }), semDireito);
    // The current record is cancelled, yet the message is the one about the missing right.
    EXPECT_EQ(Erro([&] { escala.ViagemVeiculo().Delete(); }), semDireito);
    // The service is a second way in, past the dataset, and must refuse with the same text.
    EXPECT_EQ(Erro([&] { TServico<TServicosVeiculoViagem>::Obter().Novo(viagem, 0); }), semDireito);
    // One row left shows that neither the refused delete nor the refused inserts changed the
    // table.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 1);
}

} // namespace
} // namespace veiculos
