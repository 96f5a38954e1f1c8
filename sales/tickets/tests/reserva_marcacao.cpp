// The reservation window's rules without the window: the checks before a seat is marked, the rows
// built from the confirmed markings, and the date-and-time dialog's bounds.

#include "reserva_apoio.h"

#include "KyComCtrls.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "LinhasPassagem.h"
#include "uDataHoraDlg.h"

#include <memory>

namespace reservaTeste {
namespace {

// Checks the reservation rules by calling them directly, with no reservation window. The fixture
// keeps one marking that passes, and validar alters a copy of it and returns the refusal text,
// empty when the marking is accepted. The row test takes seat holds, passes the markings to
// TMontagemReserva and reads the result from the dataset linhas. The two dialog tests do without
// the fixture: one calls the bounds function, the other works the real dialog with an answer
// queued before ShowModal blocks.
class MarcacaoReservaTest : public ReservaTest {
protected:
    void SetUp() override
    {
        ReservaTest::SetUp();
        // The first value lists the categories closed to the elderly half fare; the second is the
        // number of minutes before departure within which kept seats are released.
        exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('CategoriaNaoMarcaIdosoParcial', '02,05'),"
                             " ('MinAntConfPasIdosoDeficiente', '180')")});
        // Category 01 is outside the '02,05' list, and the company and category fields agree, so
        // the unchanged marking passes and a case has to set just what it is about.
        m.Categoria_Codigo = QStringLiteral("01");
        m.Horario_Empresa_Nome = QStringLiteral("Teste");
        m.Linha_Codigo = QStringLiteral("00010");
        m.Sentido = QStringLiteral("Ida");
        m.DataHoraSaida = kSaida;
        m.DataHoraInicial = kSaida;
        m.Frame_Categoria_Codigo = QStringLiteral("01");
        m.Agencia_Codigo = QStringLiteral("0002");
        m.PoltronasLivres = 8;
    }

    QString validar(const std::function<void(TMarcacaoReserva&)>& mudar)
    {
        // Working on a copy keeps one case's changes out of the next.
        TMarcacaoReserva c = m;
        mudar(c);
        return erroDe([&] { ValidarMarcacaoReserva(c); });
    }

    TMarcacaoReserva m;
};

// The cases share one table; a case names the fields it changes and the exact refusal, with an
// empty string for acceptance.
TEST_F(MarcacaoReservaTest, TheChecksBeforeASeatIsMarkedRefuseInTheirOrder)
{
    const QString SIdoso = QStringLiteral("Não é possível confirmar passagem idoso em carro executivo");
    const QString SMulti = QStringLiteral(
        "Não é possível mais emitir passagens multi-empresa!\rFavor emitir passagens da mesma empresa!\rViação Norte");
    struct Caso {
        const char* nome;
        std::function<void(TMarcacaoReserva&)> mudar;
        QString erro;
    };
    const Caso casos[] = {
        {"nothing to check", [](auto&) {}, QString()},
        {"elderly half fare on a listed category",
         [](auto& c) {
             c.MarcacaoIdosoParcial = true;
             c.Categoria_Codigo = QStringLiteral("05");
         },
         SIdoso},
        {"elderly half fare elsewhere", [](auto& c) { c.MarcacaoIdosoParcial = true; }, QString()},
        {"the list is read case-sensitively, not as a list",
         [](auto& c) {
             // "2," is no category in the list, yet it is a piece of the text "02,05" and is
             // refused: the check looks for a substring.
             c.MarcacaoIdosoParcial = true;
             c.Categoria_Codigo = QStringLiteral("2,");
         },
         SIdoso},
        {"the same company in other case", [](auto& c) { c.Empresa_Nome = QStringLiteral("TESTE"); }, QString()},
        {"another company",
         [](auto& c) {
             c.Empresa_Nome = QStringLiteral("Viação Norte");
             // The category stays 01, which is not on the elderly list, so the company refusal is
             // the one that comes out.
             c.MarcacaoIdosoParcial = true;
         },
         SMulti},
        {"a category ranking above the voucher line's", [](auto& c) { c.CategoriaZVD = QStringLiteral("02"); },
         QStringLiteral("Operação não permitida.\rCategoria '01' é diferente do itinerário escolhido. ")},
        {"a category ranking below it",
         [](auto& c) {
             c.CategoriaZVD = QStringLiteral("01");
             c.Categoria_Codigo = QStringLiteral("02");
         },
         QString()},
        {"another category than the earlier reservation's",
         [](auto& c) {
             c.CategoriaZVD = QStringLiteral("01");
             // With this flag the frame's category is compared instead, and a higher code no
             // longer passes: 02 against 01 is refused, and the message names both.
             c.CategoriaZVD_ValidarPelaReservaAnterior = 1;
             c.Frame_Categoria_Codigo = QStringLiteral("02");
         },
         QStringLiteral(
             "Operação não permitida.\rA categoria '02' é diferente da categoria da reserva anterior '01'. ")},
        {"the categories of a voucher line are not judged here",
         [](auto& c) {
             // The same pair, 01 against 02, was refused above; AlpTelevenda alone turns the check
             // off.
             c.CategoriaZVD = QStringLiteral("02");
             c.AlpTelevenda = true;
         },
         QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(validar(c.mudar), c.erro) << c.nome;
}

// What remains free after the new markings has to exceed the kept seats. With 2 kept, 4 free less
// 1 new leaves 3 and passes; 3 less 1 leaves 2 and is refused. With none kept the rule does not
// apply, so even the last free seat can be marked.
TEST_F(MarcacaoReservaTest, TheSeatsKeptForGratuitiesAreLeftToThem)
{
    const QString SEspeciais =
        QStringLiteral("As poltronas livres para este horário estão disponíveis somente para poltronas especiais.");
    struct Caso {
        const char* nome;
        int idoso, jovem, deficiente, livres, novas;
        bool perto; // the departure starts within the parameter's minutes
        QString erro;
    };
    const Caso casos[] = {
        {"one seat beyond the kept ones", 1, 1, 0, 4, 1, false, QString()},
        {"only the kept seats left", 1, 1, 0, 3, 1, false, SEspeciais},
        {"fewer free seats than kept ones", 1, 1, 1, 3, 1, false, SEspeciais},
        {"no kept seats", 0, 0, 0, 1, 1, false, QString()},
        {"close to the departure the kept seats are free", 1, 1, 1, 2, 1, true, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(validar([&](TMarcacaoReserva& x) {
                      x.PoltronaEspecialIdoso = c.idoso;
                      x.PoltronaEspecialJovem = c.jovem;
                      x.PoltronaEspecialDeficiente = c.deficiente;
                      x.PoltronasLivres = c.livres;
                      x.MarcacoesNovas = c.novas;
                      // TDateTime counts in days, so 60.0 / 1440 is one hour. Added to the time
                      // given for section 0002, it puts the departure inside the 180 minutes of
                      // the parameter, and 2 free seats against 3 kept ones pass.
                      if (c.perto)
                          x.DataHoraInicial =
                              TDateTime(dm.Seccionamento_DataHora(QStringLiteral("0002")).value() + 60.0 / 1440);
                  }),
                  c.erro)
            << c.nome;

    // A free elderly ticket sold on the departure takes one kept seat out of the count.
    exec({bilhete(800, 1, "0001", "0002", "BPR", "11"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 0 WHERE Id = 800")});
    // The same figures were refused in the table. The sold ticket lowers the kept seats from 2 to
    // 1, and 3 free less 1 new leaves 2, which is enough.
    EXPECT_EQ(validar([](TMarcacaoReserva& x) {
                  x.PoltronaEspecialIdoso = 1;
                  x.PoltronaEspecialJovem = 1;
                  x.PoltronasLivres = 3;
                  x.MarcacoesNovas = 1;
              }),
              QString());
}

TEST_F(MarcacaoReservaTest, TheConfirmedMarkingsBecomeRowsAfterTheirSeatChecks)
{
    // Calling this has a side effect: it takes a hold on the seat and puts the hold's id into the
    // marking.
    const auto marcacao = [this](int poltrona) {
        TMarcacaoLinha l;
        l.Viagem_Id = Viagem;
        l.Linha_Codigo = QStringLiteral("00010");
        l.Sentido = QStringLiteral("Ida");
        l.Empresa_Codigo = QStringLiteral("00001");
        l.Categoria_Codigo = QStringLiteral("02");
        l.Origem_Codigo = QStringLiteral("0001");
        l.Destino_Codigo = QStringLiteral("0002");
        // Boarding and alighting differ from origin and destination, and the travel time below
        // from the departure time, so columns filled from the wrong source show up in the
        // comparison.
        l.Embarque_Codigo = QStringLiteral("0005");
        l.Desembarque_Codigo = QStringLiteral("0004");
        l.DataHoraSaida = kSaida;
        l.DataHoraViagem = TDateTime::fromDateTime(2031, 3, 10, 10, 10);
        l.Poltrona = poltrona;
        l.Semaforo_Id = segurar(poltrona, QStringLiteral("0005"), QStringLiteral("0004"));
        return l;
    };
    exec({QStringLiteral("UPDATE RoDaz.MVDQA90 SET dGrav = '2020-01-01'")});
    TContextoReserva c;
    c.Agencia_Codigo = QStringLiteral("0002");
    // The passenger comes from the context, not from the marking, and is written into the rows
    // built.
    c.Passageiro.Nome = QStringLiteral("MARIA CLARA");
    c.Passageiro.Telefone = QStringLiteral("41 9999-0000");
    c.Passageiro.Identidade = QStringLiteral("7.654.321");
    c.Passageiro.OrgaoExpedidor = QStringLiteral("CNH");
    TMontagemReserva montagem(linhas, c);
    int contagens = 0;
    // Counts the notifications that the holds were updated: one per Montar, not one per seat, so
    // two markings give 1.
    montagem.OnSemaforosAtualizados = [&] { ++contagens; };
    montagem.Montar({marcacao(5), marcacao(6)});
    EXPECT_EQ(contagens, 1);
    ASSERT_EQ(linhas.RecordCount(), 2);
    // Building leaves the cursor on the first row and the dataset out of edit mode, ready for the
    // window's first page.
    EXPECT_EQ(linhas.RecNo(), 1);
    EXPECT_FALSE(linhas.IsEditing());
    QStringList campos;
    // Walks the fields by position, so the string fixes their order and number as well as their
    // values. It covers the current record, seat 5, shown padded as 05.
    for (int i = 0; i < linhas.FieldCount(); ++i)
        campos << linhas.FieldAt(i).FieldName() + QLatin1Char('=') + linhas.FieldAt(i).DisplayText();
    EXPECT_EQ(campos.join(QLatin1Char('|')),
              QStringLiteral("Viagem_Id=1|Empresa_Codigo=00001|Linha_Codigo=00010|Linha_Descricao=Rodoviária Tietê x"
                             " Rodoviária Curitiba|Sentido=Ida|Categoria_Codigo=02|Origem_Codigo=0001|"
                             "Destino_Codigo=0002|Embarque_Codigo=0005|Desembarque_Codigo=0004|Origem_Nome=0001 -"
                             " Rodoviária Tietê|Destino_Nome=0002 - Rodoviária Curitiba|Embarque_Nome=0005 -"
                             " Registro|Desembarque_Nome=0004 - Ponta Grossa|DataSaida=10/03/2031|HoraSaida=08:30|"
                             "DataHoraSaida=10/03/2031 08:30|DataViagem=10/03/2031|HoraViagem=10:10|"
                             "DataHoraViagem=10/03/2031 10:10|Poltrona=05|Passageiro_Nome=MARIA CLARA|"
                             "Passageiro_Telefone=41 9999-0000|Passageiro_OrgaoExpedidor=CNH|"
                             "Passageiro_Identidade=7.654.321|Semaforo_Id=%1|Tarifa=|Seguro=|Adicional=|"
                             "TaxaEmbarque=|DescontoRecurso=|DescontoEfetivo=|DescontoAutorizado=|DescontoLimite=")
                  .arg(linhas.FieldByName("Semaforo_Id").AsInteger()));
    // The labels matter beyond the screen: the refusals further down quote them as the field's
    // name.
    EXPECT_EQ(linhas.FieldByName("Passageiro_Nome").DisplayLabel(), QStringLiteral("Nome do passageiro"));
    EXPECT_EQ(linhas.FieldByName("Passageiro_Identidade").DisplayLabel(), QStringLiteral("Número do documento"));
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE dGrav = CURRENT_DATE AND Sistema = 'QBX'")), 2)
        << "both holds stamped";

    // A refused seat builds nothing and starts no countdown; the rows built before stay until
    // the next confirmation.
    exec({bilhete(801, 7, "0001", "0002")});
    // Reset so that a notification from the refused call would show.
    contagens = 0;
    // The marking comes with its own hold, but a ticket already sold for the seat still refuses
    // it.
    EXPECT_EQ(erroDe([&] { montagem.Montar({marcacao(7)}); }), QStringLiteral("Poltrona 7 já vendida neste trecho."));
    EXPECT_EQ(contagens, 0);
    EXPECT_EQ(linhas.RecordCount(), 2);

    // The passenger fields check what is typed.
    linhas.First();
    // Field values can be set in edit mode only, and the check runs at the assignment, without
    // waiting for a post.
    linhas.Edit();
    EXPECT_EQ(erroDe([&] { linhas.FieldByName("Passageiro_Telefone").setText(QStringLiteral("12-34")); }),
              QStringLiteral("Valor inválido no campo 'Telefone'"));
    EXPECT_TRUE(erroDe([&] {
                    linhas.FieldByName("Passageiro_Nome").setText(QStringLiteral("CONSUMIDOR FINAL"));
                }).startsWith(QStringLiteral("Nome de pessoa inválido no campo 'Nome do passageiro'.")));
    // Drops the edit, so the refused texts leave no open change behind.
    linhas.Cancel();
}

// ---- The date-and-time dialog

TEST(DataHoraDlg, TheBoundsKeepTheirSecondsAndAreToldInMinutes)
{
    // The 30 seconds are the point: the times tried below have none, so 10:15 falls before this
    // bound although the message also says 10:15.
    const TDateTime inferior = TDateTime::fromDateTime(2031, 3, 10, 10, 15, 30);
    const TDateTime superior = TDateTime::fromDateTime(2031, 3, 10, 12, 0);
    const auto fora = [&](int h, int n) {
        return ForaDosLimitesDataHora(TDateTime::fromDateTime(2031, 3, 10, h, n), inferior, superior);
    };
    EXPECT_EQ(fora(10, 15), QStringLiteral("A data e hora não pode ser anterior a 10/03/2031 10:15."));
    // The next whole minute, 10:16:00, is past 10:15:30 and passes.
    EXPECT_EQ(fora(10, 16), QString());
    // The upper bound itself is allowed; 12:01 is the first minute refused.
    EXPECT_EQ(fora(12, 0), QString());
    EXPECT_EQ(fora(12, 1), QStringLiteral("A data e hora não pode ser posterior a 10/03/2031 12:00."));
    // A default TDateTime is zero and means no bound, so even a date in 1990 passes.
    EXPECT_EQ(ForaDosLimitesDataHora(TDateTime::fromDateTime(1990, 1, 1, 0, 0), TDateTime(), TDateTime()), QString())
        << "zero bounds are none";
}

TEST(DataHoraDlg, OkStaysOpenOutsideTheBoundsWithTheRefusalOnTheDate)
{
    std::unique_ptr<TFDataHoraDlg> dlg(CreateForm<TFDataHoraDlg>());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Data e hora"));
    EXPECT_EQ(dlg->pagMestre->title(), QStringLiteral("Data e hora"));
    EXPECT_EQ(dlg->pagMestre->subtitle(), QStringLiteral("Informa a data e hora e clique confirme."));
    EXPECT_EQ(dlg->edtData->LabelCaption(), QStringLiteral("Data"));
    EXPECT_EQ(dlg->edtHora->LabelCaption(), QStringLiteral("Hora"));
    // A new dialog has no bounds; the caller sets them before showing it.
    EXPECT_TRUE(dlg->MinDataHora.isZero());
    EXPECT_TRUE(dlg->MaxDataHora.isZero());
    dlg->MaxDataHora = TDateTime::fromDateTime(2031, 3, 10, 12, 0);
    // Date and time are set separately, and DataHora joins them again. 12:01 lies one minute past
    // the maximum set above.
    dlg->setData(TDateTime::fromDate(2031, 3, 10));
    dlg->setHora(TDateTime::fromTime(12, 1));
    int confirmados = 0;
    // Counts the confirmations that got through. The finish is pressed twice, but the refused
    // press must not count, so 1 is expected.
    dlg->OnConfirmar = [&](QObject*) { ++confirmados; };
    // Created before the dialog is shown, so that it collects the refusal's message.
    kyforms::Mensagens caixas;
    QStringList etapas;
    // Queued first because ShowModal blocks until this answer has closed the dialog.
    whenModal([&](QWidget*) {
        dlg->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        // Noted between the two presses: the refused one has to leave the dialog open for
        // correction.
        etapas << (dlg->isVisible() ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        dlg->edtHora->setText(QStringLiteral("11:59"));
        dlg->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        // If the second press is refused too, this closes the dialog so that ShowModal returns and
        // the checks below can fail.
        closeIfOpen(*dlg);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(etapas, QStringList{QStringLiteral("aberto")});
    EXPECT_EQ(caixas.erros, QStringList{QStringLiteral("A data e hora não pode ser posterior a 10/03/2031 12:00.")});
    EXPECT_EQ(confirmados, 1);
    // The format includes the seconds to show that a time typed as 11:59 gives exactly 11:59:00.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dlg->DataHora()),
              QStringLiteral("10/03/2031 11:59:00"));
}

} // namespace
} // namespace reservaTeste
