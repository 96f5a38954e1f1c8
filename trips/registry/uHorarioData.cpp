/*
 * Runs a two-page assistant over the HorarioData table. The first page takes a line, a departure
 * time, a direction and a period; the second lists the dates kept for that schedule and lets the
 * user edit them. Moving forward runs ValidarParametros, which turns the typed values into
 * Horario_Id. The dataset reads that id and the two date fields each time it opens, and stamps the
 * id on inserted rows, so validation has to come before the dates page. The two extra navigator
 * buttons take the span of the listed dates from Periodo and pass it, with the schedule, to the
 * trip generation and trip query screens.
 */
#include "uHorarioData.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uBusca.h"
#include "uConsViagemDlg.h"
#include "uEvento.h"
#include "uGerarViagemDlg.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QStyle>

TFHorarioData::TFHorarioData(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FHorarioData"));
    setWindowTitle(QStringLiteral("Horários com datas alternadas"));
    resize(640, 460);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar para continuar."));
    // The two pages go one to the other by Avançar and Voltar, as the subtitle says.
    using K = TKyJvWizardButtonKind;
    pagMestre->setVisibleButtons({K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    // Default dates are offsets from the day the form is built: 10 days back to 30 days ahead, so
    // a form built on 15 June proposes 5 June to 15 July.
    const auto hoje = [](int dias) { return TDateTime::fromQDate(QDate::currentDate().addDays(dias)); };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
            .Codigo = {.MaxLength = 5, .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }},
            .Horario = {.Name = "edtHoraSaida", .Into = &edtHoraSaida}, .Sentido = &cbxSentido}),
        {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSentido},
         {.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Default = hoje(-10),
          .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true, .Default = hoje(30),
          .Into = &edtDataFinal}},
    }));
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());

    dsData = new TKyZDataSet(this);
    dsData->setObjectName(QStringLiteral("dsData"));
    dsData->setConnection(&DM->Connection);
    dsData->setIdField(QStringLiteral("Id"));
    // "Atualizar" runs the period's filter again, so a date saved outside the period leaves the list.
    dsData->setRefreshType(rtAll);
    dtsData = new TKyDataSource(dsData, this);
    dtsData->setObjectName(QStringLiteral("dtsData"));
    TKywwDBNavigator* nav = nullptr;
    pagData = MontarPagina(this, {.Name = "pagData",
                                  .Title = "Datas",
                                  .Subtitle = "Informe as datas alternadas para o horário.",
                                  .VisibleButtons = {K::Back, K::Cancel},
                                  .EnabledButtons = {K::Back, K::Cancel},
                                  .Source = dtsData,
                                  .Rows = {{.Kind = ckNavigator,
                                            .Name = "navData",
                                            .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                            .Into = &nav},
                                           {.Kind = ckGrid, .Name = "grdData"}}});
    // The navigator exists only once MontarPagina has filled nav through Into, so the extra
    // buttons must be added after that call.
    navDataGerar = nav->AddButton(QStringLiteral("navDataGerar"), QStringLiteral("Gerar viagens"),
                                  style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    navDataConsultar = nav->AddButton(QStringLiteral("navDataConsultar"), QStringLiteral("Consultar viagens"),
                                      style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navDataGerar->OnClick = [this](QObject*) { navDataGerarClick(); };
    navDataConsultar->OnClick = [this](QObject*) { navDataConsultarClick(); };
    // Horario_Id is hidden and read-only in the grid, so the user cannot supply it; a new row
    // takes it from the member as it stands at the moment of insertion. Without this, a row would
    // not belong to the schedule being edited.
    dsData->AfterInsert = [this](DataSet&) { dsData->ForceValue(QStringLiteral("Horario_Id"), Variant(Horario_Id)); };
}

// A blank code clears the description without a lookup. ValidarParametros relies on this field: an
// empty description after validation means that the line was not found.
void TFHorarioData::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text().trimmed();
    edtLinha_Descricao->setText(cod.isEmpty() ? QString() : DM->Linha_Descricao(cod));
}

// The page link ties dsData to the dates page with the open, close and post actions; Preparar then
// gives the dataset its metadata, parameters and opening handler.
void TFHorarioData::FormCreate()
{
    TFBaseAss::FormCreate();
    FPageLinks->Add(pagData, {dsData}, {paOpen, paClose, paPost});
    Preparar();
}

void TFHorarioData::Preparar()
{
    TFBaseAss::Preparar();
    // The DataSetText handler bound below keeps a pointer to this object, so it must live as long
    // as the metadata that calls it.
    TEvento& evento = GetEvento();
    // Flags shared by the two columns the user fills in, the date and the reason: both are written
    // on insert and on update, and both are required.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffRequired | ffHistory;
    // clang-format off
    dsData->Metadata().Describe(
        {.TableName = "HorarioData",
         .ConstFilter = "HorarioData.Horario_Id = :Horario_Id AND HorarioData.DataSaida BETWEEN :DataInicial AND :DataFinal",
         .Order = "HorarioData.DataSaida"},
        {
            {.FieldName = "Id", .Origin = "HorarioData.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Horario_Id", .Origin = "HorarioData.Horario_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "DataSaida", .Origin = "HorarioData.DataSaida", .DataType = ftDate,
             .DisplayLabel = "Data de saída", .DisplayWidth = 15, .Flags = gravado,
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "Obs", .Origin = "HorarioData.Obs", .DataType = ftString, .Size = 255,
             .DisplayLabel = "Motivo", .DisplayWidth = 60, .Flags = gravado},
        });
    // clang-format on
    dsData->Params().Clear();
    // These names must match the placeholders in ConstFilter. The list is cleared first, so
    // running Preparar again does not add them twice.
    for (const char* p : {"Horario_Id", "DataInicial", "DataFinal"})
        dsData->Params().Add(QLatin1String(p));
    // Values are read at opening time rather than when the handler is set, so going back, changing
    // the parameters and opening again filters by the new ones. The time part is cut off the
    // dates, and BETWEEN includes both end days.
    dsData->BeforeOpen = [this](DataSet&) {
        dsData->ParamByName("Horario_Id").setAsInteger(Horario_Id);
        dsData->ParamByName("DataInicial").setAsDate(edtDataInicial->AsDate().datePart());
        dsData->ParamByName("DataFinal").setAsDate(edtDataFinal->AsDate().datePart());
    };
}

// Checks run in the order line, schedule, dates, and the first failure raises an error tied to its
// control, which ends the method. Horario_Id is assigned as soon as the schedule is found, before
// the dates are checked.
void TFHorarioData::ValidarParametros()
{
    const auto emBranco = [](TKyEdit* e) {
        RaiseControlErrorFmt(e->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(e->LabelCaption())});
    };
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (linha.isEmpty())
        emBranco(edtLinha_Codigo);
    // Runs the validation again, so the description tested next belongs to the code now in the
    // field.
    edtLinha_Codigo->Validate();
    if (edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(edtLinha_Codigo->Text().trimmed())});
    // A blank time is sent as null, and in SQL a comparison with null is never true, so no row
    // comes back and the user gets the "Horário não cadastrado" message. If several schedules
    // share line, time and direction, the one with the lowest Id is taken.
    const Variant h = KyScalar(
        DM->Connection, QStringLiteral(R"(
        SELECT Horario.Id FROM Horario JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Codigo AND Horario.HoraSaida = :HoraSaida AND Horario.Sentido = :Sentido
         ORDER BY Horario.Id LIMIT 1)"),
        {{"Codigo", edtLinha_Codigo->Text().trimmed()},
         {"HoraSaida",
          edtHoraSaida->Text().trimmed().isEmpty() ? Variant::null() : Variant(edtHoraSaida->AsTime().timePart()),
          ftTime},
         {"Sentido", cbxSentido->Text()}});
    if (h.isNullOrUnassigned())
        RaiseControlError(edtHoraSaida->Editor(), QStringLiteral("Horário não cadastrado ou indisponível."));
    Horario_Id = h.toInt();
    if (edtDataInicial->IsNull())
        emBranco(edtDataInicial);
    if (edtDataFinal->IsNull())
        emBranco(edtDataFinal);
    // Equal dates pass, giving a one-day period.
    if (edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Validation applies only when going from the parameters to the dates; going back is not checked.
// It runs before the base handler, so an error raised here keeps the base from carrying on with
// the page change.
void TFHorarioData::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (ToPage == pagData && Assistente->activePage() == pagMestre)
        ValidarParametros();
    TFBaseAss::AssistenteActivePageChanging(ToPage);
}

// Scans the listed rows for the smallest and greatest DataSaida, without relying on the list's
// order. Rows dated 12/03, 05/03 and 20/03 give 05/03 and 20/03, whatever period was typed on the
// first page.
std::pair<QString, QString> TFHorarioData::Periodo()
{
    // Comes before the scan because moving through the rows would disturb an edit still in
    // progress.
    VerificarSalvar({dsData});
    TDateTime menor, maior;
    bool algum = false;
    if (dsData->Active()) {
        // The loop moves the dataset's own cursor, the one the grid shows; the guard covers just
        // this block and is asked to restore the position at its end.
        DisabledControls quieto(*dsData, DisabledControls::RestoreCursor);
        for (dsData->First(); !dsData->Eof(); dsData->Next()) {
            const TDateTime d = dsData->FieldByName("DataSaida").AsDateTime();
            // The flag makes the first row set both limits, since the initial values of menor and
            // maior are not real dates to compare with.
            if (!algum || d < menor)
                menor = d;
            if (!algum || maior < d)
                maior = d;
            algum = true;
        }
    }
    if (!algum)
        menor = maior = TDateTime::today();
    return {DateToStr(menor), DateToStr(maior)};
}

// The dates come from the saved rows, not from the period fields. The null last argument means
// that no trip registry is refiltered after the generation.
void TFHorarioData::navDataGerarClick()
{
    const auto [inicial, final_] = Periodo();
    AbrirGerarViagem(edtLinha_Codigo->Text().trimmed(), edtHoraSaida->Text().trimmed(), cbxSentido->Text(), inicial,
                     final_, nullptr);
}

void TFHorarioData::navDataConsultarClick()
{
    const auto [inicial, final_] = Periodo();
    ExibirConsViagem(edtLinha_Codigo->Text().trimmed(), edtHoraSaida->Text().trimmed(), cbxSentido->Text(), inicial,
                     final_, QString());
}

TFHorarioData* ExibirHorarioData()
{
    return ShowForm<TFHorarioData>(nullptr);
}
