/*
 * Collects the filters of a stop-time query on a wizard form, loads the matching groups into a
 * grid and prints them. Page changes drive the work: leaving the first page runs the checks,
 * entering the result page gathers the parameters and loads the groups, and the Finish button
 * prints what was loaded. FLinhas holds the same groups as the dataset, in the same order, and
 * serves the grid's colours, its fonts and the print. The two therefore have to be filled
 * together.
 */
#include "uConsCarroTransitoTempoParada.h"

#include "DataModule.h"
#include "FiltrosTransito.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "TextPrint.h"
#include "uCargaDemonstrativo.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

#include <QBoxLayout>
#include <QLabel>

TFConsCarroTransitoTempoParada::TFConsCarroTransitoTempoParada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsCarroTransitoTempoParada"));
    setWindowTitle(QStringLiteral("Relatório de carro em trânsito por tempo de parada"));
    setMinimumSize(800, 575);
    resize(900, 600);
    // Builds one trip-type box, ticked at the start. The first box of the row passes false for ao,
    // so it opens the line and the others are placed beside it.
    const auto marca = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool ao = true) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = ao, .Default = true, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Consulta de carro em trânsito por tempo de parada.", .Rows = JuntarLinhas({
            {{.Kind = ckRadioGroup, .Name = "grpOpcao", .Caption = "  Opção de relatório  ",
              .Items = {"Hora de saída", "Seccionamento"}, .Default = 0, .OnChange = EventoDe(this,
              &TFConsCarroTransitoTempoParada::grpOpcaoClick), .Into = &grpOpcao},
             {.Kind = ckRadioGroup, .Name = "grpTipoDeLinha", .Caption = "  Tipo de linha  ", .Beside = true,
              .Items = {"Rodoviário", "Fretamento", "Encomenda"}, .Default = 0, .OnChange = EventoDe(this,
              &TFConsCarroTransitoTempoParada::grpOpcaoClick), .Into = &grpTipoDeLinha}},
            {{.Kind = ckGroup, .Caption = " Tipos de viagem ", .Rows = {
                marca("chkViagemNormal", "Normal", &chkViagemNormal, false),
                marca("chkViagemExtra", "Extra", &chkViagemExtra),
                marca("chkViagemDeslocamento", "Deslocamento", &chkViagemDeslocamento),
                marca("chkViagemDireta", "Direta", &chkViagemDireta),
                marca("chkViagemIntermediaria", "Intermediária", &chkViagemIntermediaria)}},
             {.Kind = ckGroup, .Caption = " Período de viagem  ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataSaidaInicial", .Into = &edtDataSaidaInicial},
                {.Name = "edtDataSaidaFinal", .Into = &edtDataSaidaFinal})}},
            {{.Kind = ckGroup, .Caption = "  Filtro por hora de saída  ", .Rows = JuntarLinhas({
                LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                                  .Into = &edtLinha_Codigo}, "edtLinha_Descricao", &edtLinha_Descricao),
                {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Hint = "Sentido do horário",
                  .Width = 8, .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = -1,
                  .Into = &cbxHorario_Sentido},
                 {.Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
                  .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}}})}},
            {{.Kind = ckGroup, .Caption = "  Tempo de parada  ", .Rows = {
                {.Name = "edtAtraso", .Caption = "Atraso", .Width = 6, .DataType = dtShortTime, .Default = "03:00",
                 .Into = &edtAtraso},
                {.Kind = ckCheckBox, .Name = "chkSomenteEmAtraso", .Caption = "Somente as em atraso?", .Beside = true,
                 .Default = true, .Into = &chkSomenteEmAtraso},
                {.Kind = ckCheckBox, .Name = "chkSomenteTempoPrevisto",
                 .Caption = "Considerar somente o tempo de parada previsto?", .Default = false,
                 .Into = &chkSomenteTempoPrevisto}}}},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());

    Agencias = new TPaginaAgencias(this, VarianteConsCarroTransitoTempoParada);

    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setAutoEdit(false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado da pesquisa da consulta de carro em trânsito por tempo de parada.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Finish, K::Cancel}, .Source = dtsViagem, .Rows = {
            {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem},
            {.Kind = ckLabel, .Name = "pnlTotaRegistros", .Caption = "Nenhum registro encontrado",
             .Into = &pnlTotaRegistros},
        }});
    // clang-format on
    grdViagem->setReadOnly(true);
    // The legend is added only when the grid's parent is laid out by a QBoxLayout; with another
    // layout the page simply has no legend.
    if (auto* caixa = qobject_cast<QBoxLayout*>(grdViagem->parentWidget()->layout()))
        caixa->addWidget(LegendaCor(pagResultado, Qt::red, QStringLiteral("Com atrasos")));
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
    // The drawn row number indexes FLinhas directly, so the dataset has to keep the order in which
    // Carregar wrote it. Sorting the records alone would paint the wrong rows.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        // Carregar fills the dataset while FLinhas is still empty, so a paint in between can ask
        // for a row that has no group yet.
        if (r < 0 || r >= int(FLinhas.size()))
            return;
        const TTempoParada& l = FLinhas[std::size_t(r)];
        // The limit is read from the field at each paint and is inclusive: with 03:00 it is 180
        // minutes, so a delay of 180 turns red and one of 179 does not.
        if (l.Atraso >= TimeToMinutes(edtAtraso->AsShortTime()))
            fonte = Qt::red;
        // Tested after the delay so that the total row overrides the red: it stays black on green
        // however large its delay is.
        if (l.Total) {
            fonte = Qt::black;
            fundo = QColor(192, 220, 192);
        }
    };
    grdViagem->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && r < int(FLinhas.size()) && FLinhas[std::size_t(r)].Total)
            fonte.setBold(true);
    };
    // Both ends of the period start on the date DM gives; a zero date falls back to this
    // computer's own.
    const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
    edtDataSaidaInicial->setAsDate(hoje.isZero() ? TDateTime::today() : hoje);
    edtDataSaidaFinal->setAsDate(hoje.isZero() ? TDateTime::today() : hoje);
    // Called once by hand so that the box's enabled state agrees with the option selected at the
    // start, before the user has clicked anything.
    grpOpcaoClick();
}

void TFConsCarroTransitoTempoParada::grpOpcaoClick()
{
    // Only the second option can work with the planned stop time alone. Disabling the box leaves
    // its tick as it was.
    chkSomenteTempoPrevisto->setEnabled(grpOpcao->ItemIndex() == 1);
}

// Stops at the first failing check, each one raising an error tied to its control. The blank tests
// on the dates come before the comparison, which needs two real dates to mean something.
void TFConsCarroTransitoTempoParada::ValidarParametros()
{
    const auto vazio = [](QWidget* c, bool v, const char* rotulo) {
        if (v)
            RaiseControlErrorFmt(c, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QString::fromUtf8(rotulo))});
    };
    vazio(edtDataSaidaInicial->Editor(), edtDataSaidaInicial->Text().trimmed().isEmpty(), "Data inicial");
    vazio(edtDataSaidaFinal->Editor(), edtDataSaidaFinal->Text().trimmed().isEmpty(), "Data final");
    // Equal dates pass, giving a period of one day.
    if (edtDataSaidaFinal->AsDate() < edtDataSaidaInicial->AsDate())
        RaiseControlError(edtDataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
    // Only the first option is tied to one line, direction and departure time. With the second one
    // these fields may stay blank.
    if (grpOpcao->ItemIndex() == 0) {
        // Validate runs before the text is read, so the checks below see the code as validation
        // left it.
        edtLinha_Codigo->Validate();
        const QString codigo = edtLinha_Codigo->Text().trimmed();
        vazio(edtLinha_Codigo->Editor(), codigo.isEmpty(), "Linha");
        // LigarCodigo ties the description to the code, so a filled code with an empty description
        // is taken as a line that was not found.
        if (edtLinha_Descricao->Text().isEmpty())
            RaiseControlErrorFmt(edtLinha_Descricao->Editor(),
                                 QStringLiteral("Linha não cadastrada ou indisponível: %s"), {Variant(codigo)});
        // Nothing is selected at the start, which gives index -1 and is refused. The blank first
        // item has index 0 and counts as a choice.
        vazio(cbxHorario_Sentido, cbxHorario_Sentido->ItemIndex() < 0, "Sentido");
        edtViagem_HoraSaida->Validate();
        vazio(edtViagem_HoraSaida->Editor(), edtViagem_HoraSaida->IsNull(), "Hora saída");
    }
    // Outside the branch because both options use the delay limit, in the query and in the grid's
    // colours.
    vazio(edtAtraso->Editor(), edtAtraso->Text().trimmed().isEmpty(), "Atraso");
}

// Takes a snapshot of the form, so that the load works on plain values instead of on the controls.
// It checks nothing itself: ValidarParametros has run when the first page was left.
TParametrosTempoParada TFConsCarroTransitoTempoParada::Parametros()
{
    TParametrosTempoParada p;
    p.Opcao = grpOpcao->ItemIndex();
    p.TipoLinha = grpTipoDeLinha->ItemIndex();
    p.Normal = chkViagemNormal->isChecked();
    p.Extra = chkViagemExtra->isChecked();
    p.Deslocamento = chkViagemDeslocamento->isChecked();
    p.Direta = chkViagemDireta->isChecked();
    p.Intermediaria = chkViagemIntermediaria->isChecked();
    p.DataInicial = edtDataSaidaInicial->AsDate();
    p.DataFinal = edtDataSaidaFinal->AsDate();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Sentido = cbxHorario_Sentido->Text();
    // A blank time leaves HoraSaida at its default instead of passing midnight, which would be a
    // real departure time.
    if (!edtViagem_HoraSaida->IsNull())
        p.HoraSaida = Variant(edtViagem_HoraSaida->AsShortTime());
    // The limit travels in minutes, the unit of the groups' stop times and delays: 03:00 becomes
    // 180.
    p.AtrasoMinutos = TimeToMinutes(edtAtraso->AsShortTime());
    p.SomenteEmAtraso = chkSomenteEmAtraso->isChecked();
    p.SomenteTempoPrevisto = chkSomenteTempoPrevisto->isChecked();
    p.Agencias = Agencias->Ids();
    return p;
}

// Empties the list, loads the groups behind a wait dialog, turns them into records and only then
// hands them to FLinhas. If the load raises an error, FLinhas stays empty and Imprimir has nothing
// to print.
void TFConsCarroTransitoTempoParada::Carregar()
{
    const TParametrosTempoParada p = Parametros();
    // Index 1 is the radio item "Seccionamento", yet its rows are trips with line and departure
    // time. Index 0 asks for one departure and lists its stops. The column sets, the records and
    // the formats below all follow this flag.
    const bool porHorario = p.Opcao == 1;
    std::vector<TKyCampoMemoria> campos;
    // The order of the columns is a contract with the records built further down. The hidden
    // columns keep the times in minutes beside their text form. With planned time only, the real
    // stop and the delay are hidden and the planned column widens from 10 to 32.
    if (porHorario) {
        const bool previsto = p.SomenteTempoPrevisto;
        campos = {{"Linha_Codigo", ftString, 5, "Linha", 7},
                  {"Viagem_Descricao", ftString, 65, "Descrição da viagem", 45},
                  {"Viagem_HoraSaida", ftDateTime, 0, "Saída", 10},
                  {"Viagem_Total", ftInteger, 0, "Viagens", 10},
                  {"PrevParada_Horas", ftString, 6, "Parada prev.", previsto ? 32 : 10},
                  {"PrevParada_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Parada_Horas", ftString, 6, "Parada real", 10, Se(previsto, coOculto)},
                  {"Parada_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Atraso_Horas", ftString, 6, "Atraso", 10, Se(previsto, coOculto)},
                  {"Atraso_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Efetividade", ftFloat, 0, "Efetividade", 10}};
    } else
        campos = {{"Seccionamento_Codigo", ftString, 5, "Código", 7},
                  {"Seccionamento_Nome", ftString, 45, "Nome", 40},
                  {"PrevParada_Horas", ftString, 6, "Parada prev.", 10},
                  {"PrevParada_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Parada_Horas", ftString, 6, "Parada real", 10},
                  {"Parada_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Atraso_Horas", ftString, 6, "Atraso", 10},
                  {"Atraso_MinutosTotal", ftInteger, 0, nullptr, 0, coOculto},
                  {"Efetividade", ftFloat, 0, "Efetividade", 10}};
    // Created without records first, so that rows of an earlier search are gone while the new one
    // runs.
    cdsViagem->Criar(campos);
    FLinhas.clear();
    std::vector<TTempoParada> linhas;
    // The lambda fills linhas by reference, so the dialog has to finish the load before the loop
    // below reads it. Cancelling is switched off.
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { linhas = CarregarTempoParada(DM->ConnectionLeitura, p); });
    std::vector<std::vector<Variant>> registros;
    // Each record lists its values in the order of campos; a column added there needs its value
    // here at the same place. In the trip list the total row gets an empty departure time, since
    // it stands for many trips.
    for (const TTempoParada& g : linhas) {
        const Variant prev(MinutesToText(g.PrevParada)), real(MinutesToText(g.Parada)), atraso(MinutesToText(g.Atraso));
        if (porHorario)
            registros.push_back({Variant(g.Linha_Codigo), Variant(g.Viagem_Descricao),
                                 g.Total ? Variant() : Variant(g.Viagem_HoraSaida), Variant(g.Viagem_Total), prev,
                                 Variant(g.PrevParada), real, Variant(g.Parada), atraso, Variant(g.Atraso),
                                 Variant(g.Efetividade)});
        else
            registros.push_back({Variant(g.Seccionamento_Codigo), Variant(g.Seccionamento_Nome), prev,
                                 Variant(g.PrevParada), real, Variant(g.Parada), atraso, Variant(g.Atraso),
                                 Variant(g.Efetividade)});
    }
    cdsViagem->Criar(campos, std::move(registros));
    // Alignment and formats are set after the second Criar, on the fields that the grid will show.
    for (const char* f : {"PrevParada_Horas", "Parada_Horas", "Atraso_Horas"})
        cdsViagem->FieldByName(QLatin1String(f)).setAlignment(TAlignment::Right);
    cdsViagem->FieldByName(QStringLiteral("Efetividade")).setDisplayFormat(QStringLiteral("#,##0.00%"));
    if (porHorario)
        cdsViagem->FieldByName(QStringLiteral("Viagem_HoraSaida")).setDisplayFormat(QStringLiteral("hh:nn"));
    // One row is the total and is not counted: 8 rows give "7 registros encontrados" and 2 rows
    // give "1 registro encontrado".
    const int grupos = int(linhas.size()) - 1;
    pnlTotaRegistros->setText(
        QString::number(grupos)
        + (grupos == 1 ? QStringLiteral(" registro encontrado") : QStringLiteral(" registros encontrados")));
    // Moved last, because the records and the count above still read linhas.
    FLinhas = std::move(linhas);
    FOpcao = p.Opcao;
    cdsViagem->First();
}

// Prints the groups already loaded, without a new query. The heading is read from the form's
// fields at this moment, while the rows and the option come from the last load.
void TFConsCarroTransitoTempoParada::Imprimir()
{
    if (FLinhas.empty())
        return;
    // Falls back to this computer's clock when DM gives a zero time, so the heading always carries
    // a moment of issue.
    const TDateTime agora = DM->Seccionamento_DataHora();
    TCabecalhoTempoParada c;
    c.Empresa = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    c.Agora = (agora.isZero() ? TDateTime::now() : agora).toQDateTime();
    c.DataInicial = DateToText(edtDataSaidaInicial->AsDate());
    c.DataFinal = DateToText(edtDataSaidaFinal->AsDate());
    c.Atraso = edtAtraso->Text().trimmed();
    c.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    c.Linha_Descricao = edtLinha_Descricao->Text();
    c.Sentido = cbxHorario_Sentido->Text();
    c.HoraSaida = edtViagem_HoraSaida->Text().trimmed();
    TextJob job;
    ImprimirTempoParada(job, FLinhas, c, FOpcao);
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// The base class goes first and may replace ToPage, which is passed by reference, so the tests
// below look at the final target.
void TFConsCarroTransitoTempoParada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Runs on any move away from the first page, so later pages can count on checked parameters.
    if (Assistente->activePage() == pagMestre)
        ValidarParametros();
    if (ToPage == pagResultado) {
        // Only the second option requires agencies. The test stands before Carregar so that no
        // query starts without them.
        if (grpOpcao->ItemIndex() == 1 && Agencias->Ids().isEmpty())
            RaiseError(QStringLiteral("É obrigatório informar pelo menos um grupo de agência"));
        Carregar();
    }
}

TFConsCarroTransitoTempoParada* ExibirConsCarroTransitoTempoParada()
{
    return ShowForm<TFConsCarroTransitoTempoParada>(nullptr);
}
