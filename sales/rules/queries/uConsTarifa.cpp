/*
 * Computes the fare of a described trip, one fare per seat category when the departure sells
 * several, and shows it with its surcharges and seat discounts. The parameter page feeds the
 * wizard's page change, which runs Consultar: it collects the values, checks them, computes each
 * category into FTarifas and mirrors the results into the in-memory datasets behind the grids.
 * Scrolling the fares then redraws the summary from FTarifas and refilters the seats without
 * recomputing. FMostrando mutes those handlers while a query loads. Preparar must have created the
 * datasets before any query, and codes must be validated before the values that depend on them.
 */
#include "uConsTarifa.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uCadDesconto.h"
#include "uCargaDemonstrativo.h"
#include "uConsDesconto.h"
#include "uConsHorarioAlvos.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uParametrosVenda.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <deque>

namespace {

// The '%s' takes the field's caption; Verificar passes the same captions the page shows.
const QString SMsgParametroEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SMsgPrecificacao = QStringLiteral(
    "Este horário contém tarifa com precificação dinâmica!\rAcesse o Tramela PDV e Verifique o vizo de lugares.");

// A read-only money box of the summary.
TKyLayoutRow Valor(const char* Nome, const char* Rotulo, TKyEdit** Into, bool Beside = true,
                   const char* Formato = "#,##0.00", const char* Dica = nullptr)
{
    // The distance boxes use this row too: they keep the currency type and only change the mask to
    // one decimal. Being read-only and out of the tab order, the boxes are written by
    // MostrarResumo alone.
    return {.Name = Nome,
            .Caption = Rotulo,
            .Hint = Dica,
            .Width = 10,
            .Beside = Beside,
            .ReadOnly = true,
            .TabStop = false,
            .DataType = dtCurrency,
            .DisplayFormat = Formato,
            .Into = Into};
}

} // namespace

// Builds the parameter page, links the line code to its schedules, then builds the result page and
// wires its events. The order matters: each .Into pointer is filled when its page is built, so a
// control can be linked, coloured or connected only after that.
TFConsTarifa::TFConsTarifa(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsTarifa"));
    setWindowTitle(QStringLiteral("Consulta de tarifas"));
    resize(820, 560);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar."));
    // Shared by the four section calls below. A deque leaves its existing elements in place when
    // it grows at the end, so a pointer to an earlier name stays good until MontarControles has
    // used the rows.
    std::deque<QByteArray> nomes;
    // Takes the addresses of the member pointers, not their values: the edits do not exist yet
    // when these handlers are made, and are read only at the click. The search is limited by the
    // line typed at that moment. The chosen code is marked validated because its name is filled
    // here, so ValidarCodigos does not look it up again.
    const auto secaoDaLinha = [this](TKyComboEdit** c, TKyEdit** n) {
        return [this, c, n](QObject*) {
            TSeccionamento s;
            if (!GetBusca().SeccionamentoLinha(s, edtLinha_Codigo->Text().trimmed()))
                return;
            (*c)->setText(s.Codigo);
            (*n)->setText(s.Nome);
            (*c)->setValidated(true);
        };
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        LinhasSecaoVenda(nomes, "Origem", "Origem", secaoDaLinha(&edtOrigem_Codigo, &edtOrigem_Nome),
                         &edtOrigem_Codigo, &edtOrigem_Nome),
        LinhasSecaoVenda(nomes, "Destino", "Destino", secaoDaLinha(&edtDestino_Codigo, &edtDestino_Nome),
                         &edtDestino_Codigo, &edtDestino_Nome),
        LinhasSecaoVenda(nomes, "Embarque", "Embarque", secaoDaLinha(&edtEmbarque_Codigo, &edtEmbarque_Nome),
                         &edtEmbarque_Codigo, &edtEmbarque_Nome),
        LinhasSecaoVenda(nomes, "Desembarque", "Desembarque",
                         secaoDaLinha(&edtDesembarque_Codigo, &edtDesembarque_Nome), &edtDesembarque_Codigo,
                         &edtDesembarque_Nome),
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); }, .DataType = dtInteger,
                          .OnValidate = [this](QObject*) {
                              // The description depends on the line as well as on the type, and
                              // Verificar takes an empty description as a type that cannot be
                              // used.
                              edtTipoVeiculo_Descricao->setText(DescricaoTipoVeiculoLinha(
                                  edtLinha_Codigo->Text(), edtTipoVeiculo_Id->Text())); },
                          .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
        {{.Kind = ckLabel, .Name = "lbMultiCategoria", .Caption = "Multi-categoria", .Into = &lbMultiCategoria},
         {.Name = "edtDataVenda", .Caption = "Data da venda", .Width = 11, .DataType = dtDate, .Into = &edtDataVenda},
         {.Kind = ckCheckBox, .Name = "chkTaxaEmbarque", .Caption = "Incluir a taxa de embarque", .Beside = true,
          .Default = true, .Into = &chkTaxaEmbarque},
         {.Name = "edtDataSaida", .Caption = "Data saída", .Width = 11, .DataType = dtDate,
          .OnValidate = [this](QObject*) { AtualizarHorarios(); }, .Into = &edtDataSaida},
         {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 8, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0,
          .OnChange = [this](QObject*) { AtualizarHorarios(); }, .Into = &cbxSentido},
         {.Kind = ckComboBox, .Name = "cbHoraSaida", .Caption = "Horário", .Width = 10, .Beside = true,
          .Style = csDropDownList, .OnChange = [this](QObject*) { AtualizarSaida(); }, .Into = &cbHoraSaida},
         {.Name = "edtDataViagem", .Caption = "Data da viagem", .Width = 11, .DataType = dtDate, .Into = &edtDataViagem},
         {.Kind = ckCheckBox, .Name = "chkListarAdicional", .Caption = "Listar adicionais de tarifa", .Beside = true,
          .Default = false, .Into = &chkListarAdicional},
         {.Name = "edtPoltrona", .Caption = "Poltrona", .Width = 6, .DataType = dtInteger, .Into = &edtPoltrona}},
    }));
    // clang-format on
    // The line's schedules follow it: once for a code emptied, found or unknown (its name empty).
    TKyLigacaoCodigo linha = ligacaoCodigo::Linha();
    // Turns "not found" into a found row with one empty name. An unknown code thus still reaches
    // Achado with a non-empty list, and the schedules of the previous line do not stay in the
    // combo.
    linha.Procurar = [procurar = procuraCodigo::Linha()](const Variant& Codigo) {
        return std::optional<QStringList>(procurar(Codigo).value_or(QStringList{QString()}));
    };
    // An empty list with a code still typed is passed over; an empty list with no code means the
    // line was erased, and AtualizarHorarios then clears the times.
    linha.Achado = [this](const QStringList& Colunas) {
        if (!Colunas.isEmpty() || edtLinha_Codigo->Text().trimmed().isEmpty())
            AtualizarHorarios();
    };
    // Both hooks must be set before this, as the link is moved away here.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, std::move(linha));

    // The sources come before the page because the grid rows below copy these pointers as they are
    // built; created later, the grids would be given null sources.
    dtsTarifas = FontePagina(this, "Tarifas", cdsTarifas, false);
    dtsAdicionais = FontePagina(this, "Adicionais", cdsAdicionais, false);
    dtsPoltronas = FontePagina(this, "Poltronas", cdsPoltronas, false);
    dtsPoltronasCategoria = FontePagina(this, "PoltronasCategoria", cdsPoltronasCategoria, false);
    QLabel* cabecalho = nullptr;
    QLabel* legenda = nullptr;
    // clang-format off
    pagTarifa = MontarPagina(this, {.Name = "pagTarifa", .Title = "Tarifa", .Subtitle = "Detalhes da tarifa.", .Rows = {
        {.Kind = ckGroup, .Name = "grpTarifa", .Caption = "Tarifa referente ao tipo de veículo informado", .Rows = {
            Valor("edtKmTotal", "Km total", &edtKmTotal, false, "#,##0.0", "Distância considerada\r\npara calcular a tarifa"),
            Valor("edtKmRecurso", "Km recurso", &edtKmRecurso, true, "#,##0.0",
                  "Distância considerada para \r\ncalcular a tarifa com recurso"),
            Valor("edtTarifa", "Tarifa", &edtTarifa),
            Valor("edtSeguro", "Seguro", &edtSeguro),
            Valor("edtAdicional", "Adicionais", &edtAdicional),
            Valor("edtTaxaEmbarque", "Taxa embarque", &edtTaxaEmbarque, false),
            Valor("edtSubTotal", "Sub-total", &edtSubTotal),
            Valor("edtDescontoRecurso", "Desconto recurso", &edtDescontoRecurso),
            Valor("edtDescontoEfetivo", "Desconto efetivo", &edtDescontoEfetivo),
            {.Kind = ckButton, .Name = "btnDescontoEfetivo", .Caption = "...", .Width = 3, .Beside = true,
             .OnChange = [this](QObject*) { btnDescontoEfetivoClick(); }, .Into = &btnDescontoEfetivo},
            Valor("edtTotal", "Total", &edtTotal),
        }},
        {.Kind = ckLabel, .Name = "lblLegenda", .Caption = "Tarifa referente ao tipo de veículo informado", .Into = &legenda},
        {.Kind = ckTabs, .Name = "pgcTarifa", .Rows = {
            {.Kind = ckTab, .Name = "tabTarifaTipoVeiculo", .Caption = "Tarifa por tipo de veículo", .Rows = {
                {.Kind = ckGrid, .Name = "grdTarifas", .Lines = 5, .Source = dtsTarifas, .Into = &grdTarifas},
                {.Kind = ckLabel, .Name = "lblPoltronasCategoria",
                 .Caption = "Lista de poltronas com desconto por \"Categoria\"", .Into = &cabecalho},
                {.Kind = ckGrid, .Name = "grdPoltronasCategoria", .Source = dtsPoltronasCategoria,
                 .Into = &grdPoltronasCategoria}}},
            {.Kind = ckTab, .Name = "tabAdicionais", .Caption = "Adicionais de tarifa", .Rows = {
                {.Kind = ckGrid, .Name = "grdAdicionais", .Source = dtsAdicionais, .Into = &grdAdicionais}}},
            {.Kind = ckTab, .Name = "tabListaPoltronas", .Caption = "Lista de poltronas", .Rows = {
                {.Kind = ckGrid, .Name = "grdPoltronas", .Source = dtsPoltronas, .Into = &grdPoltronas}}},
        }, .Into = &pgcTarifa},
    }});
    // clang-format on
    QPalette vermelho = legenda->palette();
    // Only the text colour changes in the copied palette. The legend explains the red rows painted
    // by the colour handlers below.
    vermelho.setColor(QPalette::WindowText, Qt::red);
    legenda->setPalette(vermelho);
    for (TKyDBGrid* g : {grdTarifas, grdPoltronasCategoria, grdAdicionais, grdPoltronas})
        g->setReadOnly(true);
    // The default category's fare row, and its seats while it is current, in red.
    grdTarifas->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // The value is taken from the row being drawn. FieldByName alone would give the current
        // record, and the colour would follow the cursor instead of the row.
        if (g.DrawnRow() >= 0 && cdsTarifas->ViewValue(g.DrawnRow(), cdsTarifas->FieldByName("EPadrao")).toInt() == 1)
            fonte = QColor(Qt::red);
    };
    grdPoltronasCategoria->OnGetColor = [this](TKyDBGrid&, const Field&, QColor&, QColor& fonte) {
        // Here the test is on the current fare, not on the seat row, since the seats listed are
        // those of that fare's category.
        if (cdsTarifas->Active() && !cdsTarifas->IsEmpty() && cdsTarifas->FieldByName("EPadrao").AsInteger() == 1)
            fonte = QColor(Qt::red);
    };
    // Both grids of the first tab open the rule of the current fare row; the rule of a single seat
    // is reached from the popup menu of the full seat list.
    grdTarifas->OnDblClick = [this](TDBGrid&) { grdTarifasDblClick(); };
    grdPoltronasCategoria->OnDblClick = [this](TDBGrid&) { grdTarifasDblClick(); };
    popPoltronas = new QMenu(this);
    popPoltronas->setObjectName(QStringLiteral("popPoltronas"));
    mniDetalhesRegraDesconto = popPoltronas->addAction(QStringLiteral("Detalhes da regra de desconto"));
    mniDetalhesRegraDesconto->setObjectName(QStringLiteral("mniDetalhesRegraDesconto"));
    KyConnect(mniDetalhesRegraDesconto, &QAction::triggered, this, [this] { mniDetalhesRegraDescontoClick(); });
    grdPoltronas->setPopupMenu(popPoltronas);
    // Browsing the fares shows the row's values and its category's seats; another tab, all seats.
    FEventos.Conectar(pgcTarifa, &QTabWidget::currentChanged, this, [this](int) {
        if (!FMostrando && !FTarifas.empty())
            PoltronasDaCategoria(QString());
    });
    // Runs on every move of the fare cursor, including the appends and the First of Consultar,
    // which is why it has to be muted while loading.
    FEventos.Ligar(cdsTarifas->AfterScroll, [this](DataSet&) {
        if (!FMostrando)
            MostrarLinhaTarifa();
    });
    setActiveControl(edtLinha_Codigo->Editor());
}

// Creates the in-memory datasets once and puts the parameters at their defaults.
void TFConsTarifa::Preparar()
{
    TFBaseAssMap::Preparar();
    // An active cdsTarifas marks the form as prepared. A second call must stop here, because the
    // end of the method clears the parameters and would erase values already filled in.
    if (cdsTarifas->Active())
        return;
    cdsTarifas->Criar({
        {"EPadrao", ftInteger, 0, "EPadrao", 0},
        {"Categoria", ftString, 2, "Categoria", 0},
        {"TipoVeiculo", ftString, 15, "Tipo de veículo", 17},
        {"Tarifa", ftCurrency, 0, "Tarifa", 8},
        {"Seguro", ftCurrency, 0, "Seguro", 8},
        {"Adicional", ftCurrency, 0, "Adicionais", 8},
        {"TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 8},
        {"SubTotal", ftCurrency, 0, "Sub-total", 8},
        {"DescontoRecurso", ftCurrency, 0, "Desc. recurso", 10},
        {"DescontoEfetivo", ftCurrency, 0, "Desc. efetivo", 10},
        {"DescontoEfetivoID", ftInteger, 0, "DescontoEfetivoID", 0},
        {"Total", ftCurrency, 0, "Total", 8},
    });
    // Hidden from the grid but still needed: EPadrao drives the red rows, Categoria ties a row to
    // its FTarifas entry and its seats, and DescontoEfetivoID is the rule opened by a double
    // click.
    for (const char* f : {"EPadrao", "Categoria", "DescontoEfetivoID"})
        cdsTarifas->FieldByName(f).setVisible(false);
    cdsAdicionais->Criar({{"Descricao", ftString, 30, "Descrição", 50}, {"Valor", ftCurrency, 0, "Valor", 10}});
    // Both seat sets must keep the same fields in the same order, as PoltronasDaCategoria copies
    // records between them by field index.
    for (TKyClientDataSet* ds : {cdsPoltronas, cdsPoltronasCategoria}) {
        ds->Criar({
            {"Desconto_Id", ftInteger, 0, "Regra Id", 10},
            {"Categoria", ftString, 2, "Categoria", 0},
            {"Poltrona", ftString, 30, "Poltrona", 40},
            {"Desconto", ftCurrency, 0, "Desconto %", 10},
            {"ValorDesc", ftCurrency, 0, "Desconto", 10},
            {"ValorTotal", ftCurrency, 0, "Total", 10},
        });
        ds->FieldByName("Categoria").setVisible(false);
        // Set before the loop below, which gives the two-decimal format only to currency fields
        // whose format is still empty and so leaves the percent sign alone.
        ds->FieldByName("Desconto").setDisplayFormat(QStringLiteral("#,##0.00%"));
    }
    for (TKyClientDataSet* ds : {cdsTarifas, cdsAdicionais, cdsPoltronas, cdsPoltronasCategoria})
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->FieldAt(i).DataType() == ftCurrency && ds->FieldAt(i).DisplayFormat().isEmpty())
                ds->FieldAt(i).setDisplayFormat(QStringLiteral("#,##0.00"));
    LimparParametros();
}

void TFConsTarifa::FormShow()
{
    TFBaseAssMap::FormShow();
    // Covers a form shown without a prior Preparar. AbrirConsTarifaModal prepares first, so the
    // values it filled are not cleared at this point.
    if (!cdsTarifas->Active())
        Preparar();
    // With several categories the type is locked, since the query goes through the category list
    // instead of one typed type. The flag and list are those left by Preencher when the form was
    // filled before being shown.
    edtTipoVeiculo_Id->setReadOnly(MostrarMultiplasTarifas);
    edtTipoVeiculo_Id->setEnabled(!MostrarMultiplasTarifas);
    lbMultiCategoria->setVisible(MostrarMultiplasTarifas);
    if (MostrarMultiplasTarifas)
        lbMultiCategoria->setText(QStringLiteral("Tipo de veículo (múltiplas categorias): ") + CategoriaZVD_Lista);
}

// Returns to a sale made today, direction "Ida" and no departure time.
void TFConsTarifa::LimparParametros()
{
    TFBaseAssMap::LimparParametros();
    edtDataVenda->setAsDate(TDateTime::today());
    chkTaxaEmbarque->setChecked(true);
    chkListarAdicional->setChecked(false);
    cbxSentido->setItemIndex(0);
    cbHoraSaida->Clear();
    // Without the list and the flag, Consultar falls back to the single category of the vehicle
    // type.
    CategoriaZVD_Lista.clear();
    MostrarMultiplasTarifas = false;
}

// The chosen time, trimmed. Empty means no departure, and Consultar then uses 0 for the schedule
// and trip ids.
QString TFConsTarifa::HoraSaida() const
{
    return cbHoraSaida->Text().trimmed();
}

// Reloads the departure times whenever the line, the direction or the departure date changes, then
// passes on to AtualizarSaida for what depends on the time.
void TFConsTarifa::AtualizarHorarios()
{
    const QString linha = edtLinha_Codigo->Text().trimmed();
    const QString sentido = cbxSentido->Text();
    // All three values are needed to look up schedules. If one is missing, the times of the
    // earlier choice are dropped and the dependent values are refreshed too.
    if (linha.isEmpty() || sentido.isEmpty() || edtDataSaida->IsNull()) {
        cbHoraSaida->Clear();
        AtualizarSaida();
        return;
    }
    const auto horarios = DM->getHorarios(linha, sentido, edtDataSaida->AsDate());
    cbHoraSaida->Clear();
    if (horarios)
        cbHoraSaida->setItems(*horarios);
    // A lone departure is chosen at once; otherwise the user must pick. One time such as 08:00
    // gives index 0, while 08:00 and 14:30, an empty list or no result give -1.
    cbHoraSaida->setItemIndex(horarios && horarios->size() == 1 ? 0 : -1);
    // Called directly so the vehicle type follows the new selection without relying on the combo
    // to report a change made by code.
    AtualizarSaida();
}

// Derives the vehicle type, the category list and the multiple-fare flag from the departure
// chosen.
void TFConsTarifa::AtualizarSaida()
{
    const QString linha = edtLinha_Codigo->Text().trimmed();
    const QString sentido = cbxSentido->Text();
    const QString hora = HoraSaida();
    if (linha.isEmpty() || sentido.isEmpty() || edtDataSaida->IsNull() || hora.isEmpty()) {
        // Without a full departure no type can be derived, so it goes to 0, which Verificar can
        // turn into a request for the time. With multiple fares the type is kept.
        if (!MostrarMultiplasTarifas)
            edtTipoVeiculo_Id->setText(QStringLiteral("0"));
        return;
    }
    const TDateTime data = edtDataSaida->AsDate();
    // Setting the text does not by itself refresh the description, so Validate follows to run the
    // lookup in OnValidate.
    edtTipoVeiculo_Id->setText(QString::number(DM->getVeiculo(linha, sentido, hora, data)));
    edtTipoVeiculo_Id->Validate();
    // The list comes from the departure's seat map and the flag from its schedule, two separate
    // lookups. Consultar needs both: the flag set and more than one category in the list.
    CategoriaZVD_Lista = DM->CategoriaZVD_Lista(DM->getVizoPoltrona_id(linha, sentido, hora, data));
    MostrarMultiplasTarifas = DM->VerificarVendaMultiplasTarifas(DM->getHorario_id(linha, sentido, hora, data));
    lbMultiCategoria->setText(MostrarMultiplasTarifas ? QStringLiteral("Multi-categoria: ") + CategoriaZVD_Lista
                                                      : QStringLiteral("Multi-categoria"));
}

// Fills the page from a departure. The steps are ordered so that lookups set off by the codes
// cannot overwrite what the caller gave.
void TFConsTarifa::Preencher(const TConsTarifaParametros& P)
{
    edtLinha_Codigo->setText(P.Linha_Codigo);
    cbxSentido->setText(P.Sentido);
    edtDataSaida->setAsDate(P.DataSaida);
    edtOrigem_Codigo->setText(P.Origem_Codigo);
    edtDestino_Codigo->setText(P.Destino_Codigo);
    edtEmbarque_Codigo->setText(P.Embarque_Codigo);
    edtDesembarque_Codigo->setText(P.Desembarque_Codigo);
    edtDataVenda->setAsDate(P.DataVenda);
    // A zero date becomes a blank box, and Parametros turns the blank back into a zero date, so
    // "no travel date" survives the round trip.
    if (P.DataViagem.isZero())
        edtDataViagem->setText(QString());
    else
        edtDataViagem->setAsDate(P.DataViagem);
    chkTaxaEmbarque->setChecked(P.TaxaEmbarque);
    // The line's departure times first, then the caller's time and vehicle type over them.
    ValidarCodigos();
    // Validating the line may reload the times and select a lone one, which also derives a type.
    // Set any earlier, the caller's time would be lost in that reload.
    cbHoraSaida->setText(P.HoraSaida);
    // An id of 0 or less leaves the box blank, which Verificar reports as missing, instead of
    // showing a type 0.
    edtTipoVeiculo_Id->setText(P.TipoVeiculo_Id > 0 ? QString::number(P.TipoVeiculo_Id) : QString());
    edtTipoVeiculo_Id->Validate();
    // Last, because AtualizarSaida writes these same two members during the steps above; the
    // caller's values must be the ones that remain.
    CategoriaZVD_Lista = P.CategoriaZVD_Lista;
    MostrarMultiplasTarifas = P.MostrarMultiplasTarifas;
}

// Looks up the codes still pending, so that names and descriptions match what is typed before
// anyone reads them.
void TFConsTarifa::ValidarCodigos()
{
    // The line must come first and the type last: validating the line can reload the departure and
    // change the type, and the type's description is looked up within the line. The casts give the
    // list one common pointer type.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtOrigem_Codigo),
                       static_cast<TKyEdit*>(edtDestino_Codigo), static_cast<TKyEdit*>(edtEmbarque_Codigo),
                       static_cast<TKyEdit*>(edtDesembarque_Codigo), static_cast<TKyEdit*>(edtTipoVeiculo_Id)})
        if (!e->Validated())
            e->Validate();
}

// Stops at the first parameter that fails, raising an error tied to its control. Codes are
// validated first because an empty name beside a filled code is the sign of an unknown code.
void TFConsTarifa::Verificar()
{
    ValidarCodigos();
    const auto emBranco = [](QWidget* foco, bool vazio, const char* rotulo) {
        if (vazio)
            RaiseControlErrorFmt(foco, SMsgParametroEmBranco, {QString::fromUtf8(rotulo)});
    };
    const QString secao = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
    emBranco(edtLinha_Codigo->Editor(), edtLinha_Codigo->Text().trimmed().isEmpty(), "Linha");
    if (edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {edtLinha_Codigo->Text()});
    emBranco(edtDataVenda->Editor(), edtDataVenda->IsNull(), "Data da venda");
    // Origin and destination are both required and must exist. Each is checked for blank before
    // its name, so a blank code gets the "em branco" message and not the "não cadastrado" one.
    for (auto [codigo, nome, rotulo] : {std::tuple{edtOrigem_Codigo, edtOrigem_Nome, "Origem"},
                                        std::tuple{edtDestino_Codigo, edtDestino_Nome, "Destino"}}) {
        emBranco(codigo->Editor(), codigo->Text().trimmed().isEmpty(), rotulo);
        if (nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), secao, {codigo->Text()});
    }
    // Boarding and alighting are optional: a blank code passes, and only a typed code without a
    // name is refused.
    for (auto [codigo, nome] :
         {std::pair{edtEmbarque_Codigo, edtEmbarque_Nome}, std::pair{edtDesembarque_Codigo, edtDesembarque_Nome}})
        if (!codigo->Text().trimmed().isEmpty() && nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), secao, {codigo->Text()});
    // The time is demanded only when the type box is locked and holds no type, since the user
    // cannot then type one. With the box enabled, a query without a departure time may go on to
    // the type checks below.
    emBranco(cbHoraSaida->ComboBox(),
             HoraSaida().isEmpty() && !edtTipoVeiculo_Id->isEnabled() && edtTipoVeiculo_Id->Text().toInt() == 0,
             "Horário");
    emBranco(edtTipoVeiculo_Id->Editor(), edtTipoVeiculo_Id->Text().trimmed().isEmpty(), "Tipo de veículo");
    if (edtTipoVeiculo_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtTipoVeiculo_Id->Editor(),
                             QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"),
                             {Variant(edtTipoVeiculo_Id->Text().toInt())});
    // The seat is optional, but when given it must be from 1 to 99: 0 and 100 are both refused.
    // This leaves 0 free to mean "no seat" in Parametros.
    if (!edtPoltrona->IsNull() && (edtPoltrona->AsInteger() < 1 || edtPoltrona->AsInteger() > 99))
        RaiseControlErrorFmt(edtPoltrona->Editor(), QStringLiteral("Valor inválido no campo '%s'"),
                             {QStringLiteral("Poltrona")});
}

// Gathers the page into the structure the fare calculation takes. It checks nothing itself: blank
// dates become zero dates and a blank type or seat becomes 0.
TParametrosTarifa TFConsTarifa::Parametros() const
{
    const TKySession& s = GetSession();
    TParametrosTarifa p;
    TVendaDesconto& v = p.Venda;
    v.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    v.Sentido = cbxSentido->Text();
    v.DataVenda = edtDataVenda->AsDate();
    v.DataViagem = edtDataViagem->IsNull() ? TDateTime() : edtDataViagem->AsDate();
    v.DataSaida = edtDataSaida->IsNull() ? TDateTime() : edtDataSaida->AsDate();
    v.HoraSaida = HoraSaida();
    v.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    v.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    v.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    v.Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    // Agency and employee are not asked for on this page; they come from the session.
    v.Agencia_Codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo"));
    v.TipoVeiculo_Id = edtTipoVeiculo_Id->Text().toInt();
    v.Funcionario_Id = s.GetAsInteger(QStringLiteral("Funcionario_Id"));
    p.TaxaEmbarque = chkTaxaEmbarque->isChecked();
    p.ListarAdicional = chkListarAdicional->isChecked();
    p.Poltrona = edtPoltrona->IsNull() ? 0 : edtPoltrona->AsInteger();
    return p;
}

// Runs the whole query: refuses dynamic pricing, checks the parameters, computes one fare per
// category and fills the result page. Both refusals come before anything is emptied, so a previous
// result stays as it was.
void TFConsTarifa::Consultar()
{
    const TParametrosTarifa p = Parametros();
    const TVendaDesconto& v = p.Venda;
    // Takes the lookups as functions so that they run only when there is a time; without one the
    // id is 0 and the database is not asked.
    const auto saida = [&](auto f) { return v.HoraSaida.isEmpty() ? 0 : f(); };
    const int horario = saida([&] { return DM->getHorario_id(v.Linha_Codigo, v.Sentido, v.HoraSaida, v.DataSaida); });
    const int viagem = saida([&] { return DM->getViagem_id(v.Linha_Codigo, v.Sentido, v.HoraSaida, v.DataSaida); });
    if (DM->ePrecificacao(TDateTime::today(), v.DataSaida, v.Origem_Codigo, v.Destino_Codigo, v.Embarque_Codigo,
                          v.Desembarque_Codigo, v.Agencia_Codigo, v.Linha_Codigo, horario, viagem, v.TipoVeiculo_Id)) {
        InfoMsg(SMsgPrecificacao);
        // The message has already been shown; the exception only leaves the query and the page
        // change that called it.
        throw EAbort();
    }
    Verificar();
    // The category of the chosen vehicle type. It is the one computed when there is a single fare,
    // and it is handed to each calculation to tell the default fare from the others.
    const QString padrao = DM->TipoVeiculo_CategoriaZVD(v.TipoVeiculo_Id);
    FTarifas.clear();
    FRegraResumo = 0;
    cdsTarifas->EmptyDataSet();
    cdsAdicionais->EmptyDataSet();
    cdsPoltronas->EmptyDataSet();
    cdsPoltronasCategoria->EmptyDataSet();
    QStringList categorias;
    // Empty pieces are dropped and spaces trimmed: "A, B,,C" gives A, B and C.
    for (const QString& c : CategoriaZVD_Lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        categorias << c.trimmed();
    // Several fares need both the flag and at least two categories. With the flag set but a list
    // of just "A", or with the flag off, the list becomes the default category alone. It is
    // therefore never empty here.
    if (!(MostrarMultiplasTarifas && categorias.size() > 1))
        categorias = {padrao};
    FMostrando = true;
    // Clears the flag on every way out, exceptions included; left set, it would stop the grids
    // from answering for good.
    const auto fim = qScopeGuard([this] { FMostrando = false; });
    pgcTarifa->setCurrentIndex(0);
    // A category the engine refuses raises; the fares computed before it stay listed.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        for (const QString& categoria : categorias) {
            // The fare is stored before its row is added, so each row in cdsTarifas has its full
            // entry in FTarifas for MostrarLinhaTarifa to find.
            FTarifas.push_back(CalcularTarifaCategoria(DM->Connection, p, categoria, padrao));
            AcrescentarTarifa(FTarifas.back());
        }
    });
    // Taken only after the loop, since push_back may move the elements. At least one category was
    // computed, so front() exists. The default category's fare is preferred and the first one is
    // the fallback: with A and B computed and B the default, the summary shows B.
    const TTarifaCategoria* resumo = &FTarifas.front();
    for (const TTarifaCategoria& t : FTarifas)
        if (t.Padrao)
            resumo = &t;
    MostrarResumo(*resumo);
    FRegraResumo = resumo->DescontoEfetivoID;
    // The scroll handler is still muted here, so moving to the first row does not replace the
    // default fare in the summary. For the same reason the seats of that row must be listed by
    // hand.
    cdsTarifas->First();
    PoltronasDaCategoria(cdsTarifas->FieldByName("Categoria").AsString());
    // Offered only when the user may see rules and the fare has one; an id of 0 means no rule.
    btnDescontoEfetivo->setVisible(DireitoRegraDesconto() && FRegraResumo > 0);
}

// Adds one category's fare to the datasets: a row in the fares, its surcharges when asked for, and
// its seats. It expects FMostrando set, because every append moves the cursor that the scroll
// handler follows.
void TFConsTarifa::AcrescentarTarifa(const TTarifaCategoria& T)
{
    cdsTarifas->Append();
    cdsTarifas->FieldByName("EPadrao").setAsInteger(T.Padrao ? 1 : 0);
    cdsTarifas->FieldByName("Categoria").setAsString(T.Categoria);
    // Cut to the 15 characters of the field created in Preparar; the surcharge description is
    // likewise cut to 30 below.
    cdsTarifas->FieldByName("TipoVeiculo").setAsString(T.TipoVeiculo.left(15));
    const std::pair<const char*, Currency> valores[] = {{"Tarifa", T.Tarifa},
                                                        {"Seguro", T.Seguro},
                                                        {"Adicional", T.Adicional},
                                                        {"TaxaEmbarque", T.TaxaEmbarque},
                                                        {"SubTotal", T.SubTotal},
                                                        {"DescontoRecurso", T.DescontoRecurso},
                                                        {"DescontoEfetivo", T.DescontoEfetivo},
                                                        {"Total", T.Total}};
    // The names must match the fields created in Preparar, as they are found by text at run time.
    for (const auto& [campo, valor] : valores)
        cdsTarifas->FieldByName(campo).setAsCurrency(valor);
    cdsTarifas->FieldByName("DescontoEfetivoID").setAsInteger(T.DescontoEfetivoID);
    cdsTarifas->Post();
    if (chkListarAdicional->isChecked()) {
        cdsAdicionais->EmptyDataSet();
        for (const TAdicionalConsulta& a : T.Adicionais) {
            cdsAdicionais->Append();
            cdsAdicionais->FieldByName("Descricao").setAsString(a.Descricao.left(30));
            cdsAdicionais->FieldByName("Valor").setAsCurrency(a.Valor);
            cdsAdicionais->Post();
        }
        cdsAdicionais->First();
    }
    // Seats of all the categories gather in this one set, each tagged with its category, which is
    // what PoltronasDaCategoria later filters on.
    for (const TTarifaCategoria::TPoltrona& p : T.Poltronas) {
        cdsPoltronas->Append();
        cdsPoltronas->FieldByName("Desconto_Id").setAsInteger(p.Desconto.Desconto_Id);
        cdsPoltronas->FieldByName("Categoria").setAsString(T.Categoria);
        cdsPoltronas->FieldByName("Poltrona").setAsString(p.Desconto.Poltrona);
        cdsPoltronas->FieldByName("Desconto").setAsCurrency(p.Desconto.Percentual);
        cdsPoltronas->FieldByName("ValorDesc").setAsCurrency(p.ValorDesc);
        cdsPoltronas->FieldByName("ValorTotal").setAsCurrency(p.ValorTotal);
        cdsPoltronas->Post();
    }
    cdsPoltronas->First();
}

// Writes one fare into the summary boxes, both after a query and when the fares are browsed.
void TFConsTarifa::MostrarResumo(const TTarifaCategoria& T)
{
    edtKmTotal->setAsCurrency(T.KmTotal);
    // A distance of zero is shown as a blank box, not as 0.0.
    if (T.KmRecurso > Currency())
        edtKmRecurso->setAsCurrency(T.KmRecurso);
    else
        edtKmRecurso->setText(QString());
    const std::pair<TKyEdit*, Currency> caixas[] = {{edtTarifa, T.Tarifa},
                                                    {edtSeguro, T.Seguro},
                                                    {edtAdicional, T.Adicional},
                                                    {edtTaxaEmbarque, T.TaxaEmbarque},
                                                    {edtSubTotal, T.SubTotal},
                                                    {edtDescontoRecurso, T.DescontoRecurso},
                                                    {edtDescontoEfetivo, T.DescontoEfetivo},
                                                    {edtTotal, T.Total}};
    for (const auto& [caixa, valor] : caixas)
        caixa->setAsCurrency(valor);
}

// Rebuilds the seat list of the first tab from the full one. An empty category means no filter and
// lists every seat.
void TFConsTarifa::PoltronasDaCategoria(const QString& Categoria)
{
    // The guard lives until the method returns, so it spans the emptying and all the appends.
    const DisabledControls quieto(*cdsPoltronasCategoria, DisabledControls::FirstRecord);
    cdsPoltronasCategoria->EmptyDataSet();
    for (cdsPoltronas->First(); !cdsPoltronas->Eof(); cdsPoltronas->Next()) {
        if (!Categoria.isEmpty() && cdsPoltronas->FieldByName("Categoria").AsString() != Categoria)
            continue;
        cdsPoltronasCategoria->Append();
        // Copies by position, which holds only while both sets share the layout made in Preparar.
        for (int i = 0; i < cdsPoltronas->FieldCount(); ++i)
            cdsPoltronasCategoria->FieldAt(i).setValue(cdsPoltronas->FieldAt(i).Value());
        cdsPoltronasCategoria->Post();
    }
    // The walk left the cursor at the end. The popup menu of the full seat list reads the current
    // record, so it is put back on the first one.
    cdsPoltronas->First();
}

// Follows the fare cursor. The row is matched to its FTarifas entry by category, as the entry also
// holds the distances, which the dataset lacks.
void TFConsTarifa::MostrarLinhaTarifa()
{
    if (!cdsTarifas->Active() || cdsTarifas->IsEmpty())
        return;
    const QString categoria = cdsTarifas->FieldByName("Categoria").AsString();
    for (const TTarifaCategoria& t : FTarifas)
        if (t.Categoria == categoria) {
            MostrarResumo(t);
            break;
        }
    // An empty category would make PoltronasDaCategoria list every seat, so the seats are left as
    // they are.
    if (!categoria.isEmpty())
        PoltronasDaCategoria(categoria);
}

// The query runs on leaving the parameters for the results, in that direction only. It runs before
// the page is shown, so the results are filled by the time it appears.
void TFConsTarifa::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Tested after the base call, which receives ToPage by reference and may change it.
    if (ToPage == pagTarifa && Assistente->activePage() == pagMestre)
        Consultar();
}

void TFConsTarifa::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    // The fare boxes are read-only and out of the tab order, so the focus goes to the button that
    // leads back to the parameters.
    if (Assistente->activePage() == pagTarifa)
        Assistente->button(WizardButtonKind::Back)->setFocus();
}

void TFConsTarifa::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Esc closes the query, modeless or modal.
    if (Key == Qt::Key_Escape && Shift == Qt::NoModifier) {
        // Key is a reference: zeroing it tells the caller that the key was used. Esc with a
        // modifier is not taken here and goes to the base form.
        Key = 0;
        Close();
        return;
    }
    TFBaseAssMap::FormKeyDown(Key, Shift);
}

// Opens the registry on the rule of the fare chosen by Consultar. The right and the id are tested
// again here, so the action does not depend on the button being hidden.
void TFConsTarifa::btnDescontoEfetivoClick()
{
    if (DireitoRegraDesconto() && FRegraResumo > 0)
        ExibirCadDescontoModal(QStringLiteral("Desconto.Id = ") + QString::number(FRegraResumo));
}

void TFConsTarifa::grdTarifasDblClick()
{
    // With no fare listed there is no record to read, so the rule falls to 0 and the double click
    // does nothing.
    const int regra =
        cdsTarifas->Active() && !cdsTarifas->IsEmpty() ? cdsTarifas->FieldByName("DescontoEfetivoID").AsInteger() : 0;
    if (DireitoRegraDesconto() && regra > 0)
        ExibirCadDescontoModal(QStringLiteral("Desconto.Id = ") + QString::number(regra));
}

void TFConsTarifa::mniDetalhesRegraDescontoClick()
{
    // Reads the seat's own rule from the full list, which may differ from the fare's effective
    // discount rule. For rule 15 the registry opens on "Desconto.Id = 15".
    const int regra =
        cdsPoltronas->Active() && !cdsPoltronas->IsEmpty() ? cdsPoltronas->FieldByName("Desconto_Id").AsInteger() : 0;
    if (DireitoRegraDesconto() && regra > 0)
        ExibirCadDescontoModal(QStringLiteral("Desconto.Id = ") + QString::number(regra));
}

// The search fills both the code and the description and marks the code validated, so
// ValidarCodigos does not repeat the lookup.
void TFConsTarifa::edtTipoVeiculo_IdButtonClick()
{
    BuscarTipoVeiculoLinha(*edtLinha_Codigo, *edtTipoVeiculo_Id, *edtTipoVeiculo_Descricao);
}

TFConsTarifa* ExibirConsTarifa()
{
    return ShowForm<TFConsTarifa>(nullptr);
}

// Runs a separate query filled from a departure and returns when it is closed. The form is given
// no parent, so the unique_ptr destroys it on return or if a step raises.
void AbrirConsTarifaModal(const TConsTarifaParametros& P)
{
    std::unique_ptr<TFConsTarifa> form(CreateForm<TFConsTarifa>(nullptr));
    // Must come before Preencher, since it ends by clearing the parameters. It also leaves the
    // datasets active, which keeps FormShow from preparing again and wiping the values filled
    // here.
    form->Preparar();
    form->Assistente->setActivePage(form->pagMestre);
    form->LimparParametros();
    form->Preencher(P);
    form->ShowModal();
}
