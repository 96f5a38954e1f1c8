// The find-schedule and find-trip dialogs offscreen, and a trip written by the engine from its
// schedule inside the caller's transaction, confirmed, found again and its times restored.

#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "uLocalizarHorarioDlg.h"
#include "uLocalizarViagemDlg.h"
#include "viagens_apoio.h"

#include <QLabel>
#include <QPushButton>

namespace viagens {
namespace {

using kyforms::Erro;
using K = TKyJvWizardButtonKind;

// Reads the master page's button set, which the tests take as the sign that a search can be
// accepted: Finish is on when the last search found rows, and off after a refused or an empty one.
bool Finish(TFLocalizarDlg& d)
{
    return d.pagMestre->enabledButtons().contains(K::Finish);
}

// The record counts expected in these tests rest on the rows added here: two schedules at 08:00 on
// different lines, one at 09:00, and a single trip on 01/06/2030. Another row at one of those
// times or dates changes them.
class LocalizarTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        // The base goes first, because the inserts below refer to a person, sections and vehicle
        // types that are not created here.
        ViagemTeste::SetUp();
        // A second line with a schedule at the same time.
        Exec(QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                            " Tipo) VALUES (2, '00200', 1, 4, 1, 'Rodoviário')"));
        horario = Horario("08:00");
        Exec(QStringLiteral("INSERT INTO Horario (Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id) VALUES"
                            " (2, 'Volta', '08:00', 2), (1, 'Ida', '09:00', 1)"));
        viagem = Viagem(horario, QStringLiteral("'2030-06-01'"));
    }
    int horario = 0;
    int viagem = 0;
};

// One dialog is searched several times, so each step starts from the fields and the filter the
// previous one left behind.
TEST_F(LocalizarTeste, HorarioSoPelaHoraEmTodasAsLinhas)
{
    std::unique_ptr<TFLocalizarHorarioDlg> d(CreateForm<TFLocalizarHorarioDlg>());
    EXPECT_EQ(Erro([&] { d->btnLocalizarClick(); }), QStringLiteral("Parâmetros insuficientes para esta operação."));
    EXPECT_FALSE(Finish(*d));
    // The time alone is enough to search. Both 08:00 schedules match and the 09:00 one stays out,
    // hence 2.
    d->edtHorario_HoraSaida->setText(QStringLiteral("08:00"));
    d->btnLocalizarClick();
    EXPECT_EQ(d->lblRegistros->text(), QStringLiteral("2 registro(s)"));
    EXPECT_TRUE(Finish(*d));
    EXPECT_EQ(d->qryResultado->FieldByName("TipoVeiculo_DescReduzida").DisplayLabel(), QStringLiteral("Tipo veículo"));
    EXPECT_FALSE(d->qryResultado->FieldByName("Horario_Id").Visible());
    // A line's own: the line code zero-filled; and under the caller's extra condition, none.
    d->edtLinha_Codigo->setText(QStringLiteral("200"));
    d->edtHorario_HoraSaida->setText(QString());
    d->btnLocalizarClick();
    EXPECT_EQ(d->edtLinha_Descricao->Text(), QStringLiteral("MEIO x ORIGEM"));
    EXPECT_EQ(d->qryResultado->FieldByName("Horario_Sentido").AsString(), QStringLiteral("Volta"));
    d->Filtro = QStringLiteral("View_Horario.TipoVeiculo_Id = 1");
    d->btnLocalizarClick();
    EXPECT_EQ(d->lblRegistros->text(), QStringLiteral("0 registro(s)"));
    EXPECT_FALSE(Finish(*d));
    // A filter that closes its own parenthesis and opens another must end in an error, not in a
    // wider search.
    d->Filtro = QStringLiteral("1) OR (1");
    EXPECT_TRUE(Erro([&] { d->btnLocalizarClick(); }).has_value());
}

TEST_F(LocalizarTeste, PeriodoDaViagem)
{
    std::unique_ptr<TFLocalizarViagemDlg> d(CreateForm<TFLocalizarViagemDlg>());
    // Checked before the fields are touched, since this is the value the dialog opens with.
    EXPECT_EQ(d->edtViagem_DataInicial->AsDate(), TDateTime::today());
    struct Caso {
        const char* inicial;
        const char* final;
        const char* erro; // nullptr: accepted
    };
    // The limit is inclusive: 01/06 to 01/07 is exactly 30 days and passes, 02/07 makes 31 and is
    // refused. A final date one day before the initial one is already an invalid period.
    const Caso casos[] = {
        {"01/06/2030", "01/07/2030", nullptr},
        {"01/06/2030", "02/07/2030", "O período não pode ser superior a 30 dias."},
        {"01/06/2030", "31/05/2030", "Período inválido."},
        {"", "01/06/2030", "O campo 'Data inicial' não pode ficar em branco."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.final);
        d->edtViagem_DataInicial->setText(QString::fromLatin1(c.inicial));
        d->edtViagem_DataFinal->setText(QString::fromLatin1(c.final));
        const auto erro = Erro([&] { d->btnLocalizarClick(); });
        // A null message becomes nullopt, so an accepted case also fails the test if the search
        // raises anything.
        EXPECT_EQ(erro, c.erro ? std::optional<QString>(QString::fromUtf8(c.erro)) : std::nullopt);
    }
    // An empty final date searches the initial one and shows it.
    d->edtViagem_DataInicial->setText(QStringLiteral("01/06/2030"));
    d->edtViagem_DataFinal->setText(QString());
    d->btnLocalizarClick();
    EXPECT_EQ(d->edtViagem_DataFinal->Text(), QStringLiteral("01/06/2030"));
    EXPECT_EQ(d->lblRegistros->text(), QStringLiteral("1 registro(s)"));
    EXPECT_TRUE(Finish(*d));
    // Leaving a later initial date pulls the final one up to it.
    d->edtViagem_DataInicial->setText(QStringLiteral("02/06/2030"));
    // The exit handler is called directly, because setting the text moves no focus. The final date
    // was 01/06 and must follow to 02/06, a day without trips, so the next search turns Finish
    // off.
    d->edtViagem_DataInicialExit();
    EXPECT_EQ(d->edtViagem_DataFinal->Text(), QStringLiteral("02/06/2030"));
    d->btnLocalizarClick();
    EXPECT_FALSE(Finish(*d));
}

// Follows one trip through the whole chain. Each stage needs the one before: the copies need the
// schedule's rows, the confirmation needs the stops, and the last step needs the trip the dialog
// gives back.
TEST_F(LocalizarTeste, DeHorarioAViagemConfirmadaEReencontrada)
{
    // The schedule: its stops, a set in force, a restriction, a bed with a stretch, a special seat.
    const int sempre = Vigencia();
    Parada(horario, 1, sempre);
    const int meio = Parada(horario, 3, sempre);
    Parada(horario, 4, sempre);
    // MEIO gets 5 more minutes of travel and a stop of 10. Its total goes from 60 to 65, and
    // DESTINO goes from 120 to 130: the stop is carried forward, the 5 minutes are not.
    Ajuste(Conjunto(horario, sempre), meio, 5, 10);
    Exec(QStringLiteral("INSERT INTO HorarioRestricao (Id, Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
                        " Seccionamento_Id_Final, TipoFinal, Duracao, Tipo) VALUES (1, :H, 1, 'Origem', 4, 'Destino',"
                        " 60, 'Agência')"),
         {{"H", horario}});
    Exec(QStringLiteral("INSERT INTO HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id) VALUES (1, :V)"),
         {{"V", sempre}});
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Id, Horario_Id, Poltrona) VALUES (1, :H, 3)"),
         {{"H", horario}});
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id, Desembarque_Id)"
                        " VALUES (1, 1, 4)"));
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Id, Horario_Id, Tipo) VALUES (1, :H, 'Idoso')"),
         {{"H", horario}});
    Exec(QStringLiteral(
        "INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona) VALUES (1, 7)"));

    {
        SqlTransaction t(C());
        const QList<int> v = {viagem};
        // The stops are copied before the rest, and the confirmation further down refuses a trip
        // that has none. The true argument runs each operation without the list question and the
        // closing message.
        TAtualizarViagem::ClassAtualizarItem_V2(v, true);
        TAtualizarViagem::ClassAtualizarRestricao_V2(v, true);
        TAtualizarViagem::ClassAtualizarCamaMotoristav2(v, true);
        TAtualizarViagem::ClassAtualizarPoltronaEspecial_V2(v, true);
        TAtualizarViagem::ClassAdicionarSituacao(v, true, QStringLiteral("Normal"), QString(),
                                                 QStringLiteral("Sistema"), 0);
        // The engine must leave the caller's transaction open, otherwise the commit below would
        // have nothing left to decide.
        EXPECT_TRUE(C().InTransaction());
        t.commit();
    }
    const auto paradas = [this] {
        return Lista(
            QStringLiteral("SELECT CONCAT(ComplementoRota_Id, ':', TempoTotal, '/', TempoParada) FROM ViagemItem"
                           " WHERE Viagem_Id = :V ORDER BY TempoTotal"),
            {{"V", viagem}});
    };
    EXPECT_EQ(paradas(), QStringLiteral("1:0/0|3:65/10|4:130/0"));
    // The restriction lasts 60 minutes from the 08:00 departure, so it ends at 09:00 on the same
    // day.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(DataFinal, ' ', HoraFinal) FROM ViagemRestricao")),
              QStringLiteral("2030-06-01 09:00:00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemCamaMotoristaTrecho")), 1);
    // Contar returns the first value of the query as a number, so this compares the seat number 7,
    // not a row count.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Poltrona FROM ViagemPoltronaEspecialNumero")), 7);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM ViagemSituacao")), QStringLiteral("Normal"));

    TAtualizarViagem::ClassConfirmarViagem({viagem}, true);

    TViagem achada;
    achada.Linha.Codigo = QStringLiteral("00100");
    achada.Linha.Descricao = QStringLiteral("ORIGEM x DESTINO");
    achada.Horario_Sentido = QStringLiteral("Ida");
    achada.DataSaida = TDateTime::fromDate(2030, 6, 1);
    // The handler is set up before the call, because LocalizarViagem does not return until its
    // dialog closes. The search has to run first, since it is what enables the Finish button
    // clicked next.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFLocalizarViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->btnLocalizar->click();
        d->Assistente->button(K::Finish)->click();
        kyforms::Processar();
    });
    ASSERT_TRUE(LocalizarViagem(achada, QStringLiteral("View_Viagem.Viagem_Intermediaria = 0")));
    // The id, the company and the vehicle type were not filled in above, so they can only come
    // from the row found.
    EXPECT_EQ(achada.Id, viagem);
    EXPECT_EQ(achada.Descricao, QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(achada.Empresa.Codigo, QStringLiteral("01"));
    EXPECT_EQ(achada.TipoVeiculo.CategoriaZVD, QStringLiteral("CV"));

    // Doubling turns 65 and 130 into 130 and 260 and the stop of 10 into 0. The recalculation must
    // bring back all three from the schedule, also for a trip already confirmed.
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = TempoTotal * 2, TempoParada = 0"));
    TAtualizarViagem::ClassAtualizarTempo({achada.Id}, true);
    EXPECT_EQ(paradas(), QStringLiteral("1:0/0|3:65/10|4:130/0"));
}

} // namespace
} // namespace viagens
