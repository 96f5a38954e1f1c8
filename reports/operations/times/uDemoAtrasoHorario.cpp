/*
 * Builds the form that ranks schedules by late trips and runs its report. The constructor lays out
 * the form's own options first, then the shared report page, and adds a button to the trip
 * navigator. On a run, Parametros gathers the control values into one structure,
 * ProcessarAtrasoHorario fills the schedule dataset from the read connection, and the scroll
 * handler brings the trip side in line with the first schedule. From a trip row the user can go on
 * to the vehicle-in-transit query.
 */
#include "uDemoAtrasoHorario.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAreaTrabalho.h"
#include "uConsCarroTransito.h"
#include "uLayoutPagina.h"

#include <QStyle>

TFDemoAtrasoHorario::TFDemoAtrasoHorario(QWidget* AOwner) : TFBaseDemoHorario(AOwner)
{
    setObjectName(QStringLiteral("FDemoAtrasoHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de atrasos por horário [ Ranking ]"));
    // Into takes the address of the member that will point to the new box, so these members stay
    // null until MontarProprios has run.
    const auto marca = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool ao) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = ao, .Default = true, .Into = into};
    };
    // clang-format off
    MontarProprios({
        {.Kind = ckGroup, .Caption = "  Situações da viagem  ", .Rows = {
            marca("chkViagemConcluida", "Concluída", &chkViagemConcluida, false),
            marca("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada, true),
            marca("chkViagemCancelada", "Cancelada", &chkViagemCancelada, true),
            marca("chkViagemSuprimida", "Suprimida", &chkViagemSuprimida, true)}},
        {.Kind = ckRadioGroup, .Name = "rdgTipoOrdenacao", .Caption = "  Tipo de ordenação  ", .Stretch = 0,
         .Beside = true, .Items = {"Média de minutos por viagem", "Quantidade de viagens"}, .Default = 0,
         .Into = &rdgTipoOrdenacao},
        {.Kind = ckCheckBox, .Name = "chkConsiderarGaragem",
         .Caption = "Considerar o primeiro e último seccionamento da viagem ( Garagens )", .Default = true,
         .Into = &chkConsiderarGaragem},
    });
    // clang-format on
    MontarDemo("Dados do demonstrativo de atrasos por horário.");
    navViagemDetalhes->setText(QStringLiteral("Detalhes da viagem"));
    navDigitacaoDetalhes = BotaoNavegador(navViagem, {.Name = "navDigitacaoDetalhes",
                                                      .Caption = "Detalhes da digitação",
                                                      .Icon = QStyle::SP_FileDialogContentsView,
                                                      .TextBeside = true,
                                                      .OnClick = [this] { navDigitacaoDetalhesClick(); }});
    // Hides the whole navigator, and with it the button just added, when the main menu does not
    // show the trip registry item.
    navViagem->setVisible(parametrosGestao::ItemPrincipalVisivel("mniCadViagem"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CentrarNaAreaDeTrabalho(this);
}

TFDemoAtrasoHorario::~TFDemoAtrasoHorario() = default;

void TFDemoAtrasoHorario::Preparar()
{
    TFBaseDemoHorario::Preparar();
    PrepararAtrasoHorario(Demo());
}

void TFDemoAtrasoHorario::ValidarParametros()
{
    VerificarComuns(true);
}

TParametrosAtrasoHorario TFDemoAtrasoHorario::Parametros() const
{
    TParametrosAtrasoHorario p;
    // Assigns the shared base part only; the report's own fields are filled from the controls
    // below.
    static_cast<TParametrosDemoHorario&>(p) = ParametrosComuns();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Suprimida = chkViagemSuprimida->isChecked();
    p.ConsiderarGaragem = chkConsiderarGaragem->isChecked();
    return p;
}

void TFDemoAtrasoHorario::ProcessarDemonstrativo()
{
    {
        // The guard lives in this inner block only, so its destructor runs before First and the
        // scroll handler, and also when the processing throws.
        const TDBGridsOff desligadas({{grdHorario, dtsHorario}, {grdViagem, dtsViagem}});
        ProcessarAtrasoHorario(Demo(), *cdsHorario, DM->ConnectionLeitura, Parametros(),
                               rdgTipoOrdenacao->ItemIndex() == 1);
    }
    // The handler is called by hand so that it runs for the first schedule without relying on
    // First to raise a scroll event.
    cdsHorario->First();
    cdsHorarioAfterScroll();
}

void TFDemoAtrasoHorario::navDigitacaoDetalhesClick()
{
    // The button is not disabled when there is no trip, so the click itself has to ignore a closed
    // or empty dataset and a null id.
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    AbrirConsCarroTransito(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                           cdsViagem->FieldByName("Linha_Descricao").AsString(),
                           cdsViagem->FieldByName("Horario_Sentido").AsString(),
                           cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime().datePart(),
                           cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime().timePart());
}

TFDemoAtrasoHorario* ExibirDemoAtrasoHorario()
{
    return ShowForm<TFDemoAtrasoHorario>(nullptr);
}
