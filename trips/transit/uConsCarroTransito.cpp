/*
 * Collects search parameters on one wizard page and shows the matching entries on a second, where
 * read-only edits under the grid repeat the current row in full. Going forward from the parameters
 * runs Consultar, which validates, fills a parameter structure and loads the rows into
 * cdsCarroTransito; scrolling that dataset then refreshes the edits through AtualizarDetalhes. The
 * Detalhes map, keyed by result column, links the edits built in the constructor to that refresh,
 * so its keys have to match the query's column names. Rights are asked of DM->ActionList at the
 * moment of use. The free functions at the end open the form, one of them going straight to the
 * results of a given trip.
 */
#include "uConsCarroTransito.h"

#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <deque>

namespace {

// A null stays blank instead of being converted as a number, so a missing time can be told from
// one of zero minutes.
QString MinutosTexto(const Field& f)
{
    return f.IsNull() ? QString() : MinutesToText(f.AsInteger());
}

// Here mm is the month and nn the minutes. The grid's start column and the date/time edits share
// this format.
const char* const SFormatoDataHora = "dd/mm/yyyy hh:nn";

} // namespace

using namespace filtrosTransito;

// The answer is used twice: Consultar passes it to the query as p.Receita, and AtualizarDetalhes
// hides or shows the revenue edits by it. Both have to ask for the same right, or the edits would
// be shown without the query having been told to supply them.
bool TFConsCarroTransito::VerReceita()
{
    return DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
}

// The order matters: the parameter controls must exist before LigarCodigo links them, and the
// detail edits must be in Detalhes before the closing AtualizarDetalhes, which dereferences some
// of them without a check.
TFConsCarroTransito::TFConsCarroTransito(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsCarroTransito"));
    setWindowTitle(QStringLiteral("Consultar carro em trânsito"));
    resize(860, 600);
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para a consulta e clique em Avançar."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    // clang-format off
    MontarControles(pagMestre, {
        GrupoPeriodo({.Seccionamento_Codigo = edtSeccionamento_Codigo,
                      .Seccionamento_Nome = edtSeccionamento_Nome,
                      .TipoPeriodo = cbxTipoPeriodo,
                      .DataInicial = edtDataInicial,
                      .DataFinal = edtDataFinal}),
        {.Kind = ckGroup, .Caption = " Outros dados ", .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtMotorista_Codigo", .Caption = "Motorista", .StrZero = 6,
                              .Into = &edtMotorista_Codigo},
                             "edtMotorista_Nome", &edtMotorista_Nome),
            LinhasCodigoNome({.Name = "edtCobrador_Codigo", .Caption = "Cobrador", .StrZero = 6,
                              .Into = &edtCobrador_Codigo},
                             "edtCobrador_Nome", &edtCobrador_Nome),
            LinhasCodigoNome({.Name = "edtVeiculo_Codigo", .Caption = "Veículo", .Into = &edtVeiculo_Codigo},
                             "edtVeiculo_Placa", &edtVeiculo_Placa),
            {{.Kind = ckComboBox, .Name = "cbxOrdem", .Caption = "Ordenar por", .Width = 40,
              .Items = {"Km de percurso", "Data/hora saída", "Itinerário + Data/hora inicial + Data/hora saída"},
              .Style = csDropDownList, .Default = 0, .Into = &cbxOrdem}},
        })},
        GrupoViagem({.Sentido = "cbxSentido", .Tipo = "cbxTipo", .Intermediaria = "cbxIntermediaria"},
                    {.Linha_Codigo = edtLinha_Codigo,
                     .Linha_Descricao = edtLinha_Descricao,
                     .Sentido = cbxSentido,
                     .DataSaida = edtViagem_DataSaida,
                     .HoraSaida = edtViagem_HoraSaida,
                     .VizoViagem = edtViagem_VizoViagem,
                     .Tipo = cbxTipo,
                     .Intermediaria = cbxIntermediaria}),
    });
    // clang-format on
    edtViagem_HoraSaida->setToolTip(QStringLiteral("Horário normal"));

    // Look-ups of the parameters (the section among every section).
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::Seccionamento(false));
    // Driver and conductor use the same employee look-up, and nothing passed here tells one role
    // from the other.
    LigarCodigo(edtMotorista_Codigo, {edtMotorista_Nome}, ligacaoCodigo::Funcionario());
    LigarCodigo(edtCobrador_Codigo, {edtCobrador_Nome}, ligacaoCodigo::Funcionario());
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa}, ligacaoCodigo::VeiculoPlaca());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());

    // The result page: the entries, and below them the current entry's details, each edit in
    // Detalhes under the result column it shows.
    std::deque<QByteArray> nomes;
    // A deque keeps its elements in place while more are appended. The layout rows hold the
    // address of each pair's second member, and MontarPagina writes the created edit there; a
    // vector could move the pairs as it grows and leave those addresses dangling. Both containers
    // have to live until MontarPagina has returned.
    std::deque<std::pair<QString, TKyEdit*>> detalhes;
    // Makes the row of one detail edit and registers it under its column. For example,
    // detalhe("TempoParada", "Parada", 6) gives a read-only edit named edtTempoParada, beside the
    // previous one, with the key TempoParada. The name must be the exact result column:
    // AtualizarDetalhes shows a blank, not an error, for a key it can't find in the result.
    const auto detalhe = [&nomes, &detalhes](const char* campo, const char* legenda, int largura, bool aoLado = true) {
        auto& d = detalhes.emplace_back(QLatin1String(campo), nullptr);
        return TKyLayoutRow{.Name = nomes.emplace_back(QByteArray("edt") + campo).constData(),
                            .Caption = legenda,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .Into = &d.second};
    };
    // Both "..." buttons lead to DetalhesVeiculo; the captured flag tells whether the arriving or
    // the departing vehicle is wanted. The pointer returned through Into lets AtualizarDetalhes
    // disable the button when there is no row.
    const auto veiculo = [this](const char* nome, bool chegada, QPushButton** into) {
        return TKyLayoutRow{.Kind = ckButton,
                            .Name = nome,
                            .Caption = "...",
                            .Beside = true,
                            .OnChange = [this, chegada](QObject*) { DetalhesVeiculo(chegada); },
                            .Into = into};
    };
    // Has to come before MontarPagina, which takes this data source for the whole page.
    dtsCarroTransito = FontePagina(this, "CarroTransito", cdsCarroTransito, false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Dados de carros em trânsito", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsCarroTransito,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdCarroTransito", .Into = &grdCarroTransito},
            {.Kind = ckTabs, .Name = "pgcDetalhes", .Stretch = 0, .Rows = {
                {.Kind = ckTab, .Name = "tabEstatisticas", .Caption = "Estatísticas", .Rows = {
                    {.Kind = ckGroup, .Caption = " Tempos previstos ", .Rows = {
                        detalhe("PrevDataHoraChegada", "Chegada", 16, false),
                        detalhe("PrevTempoParada", "Parada", 6),
                        detalhe("PrevDataHoraSaida", "Saída", 16),
                    }},
                    {.Kind = ckGroup, .Caption = " Tempos realizados ", .Beside = true, .Rows = {
                        detalhe("DataHoraChegada", "Chegada", 16, false),
                        detalhe("TempoParada", "Parada", 6),
                        detalhe("DataHoraSaida", "Saída", 16),
                    }},
                    {.Kind = ckGroup, .Caption = " Passageiros ", .Rows = {
                        detalhe("QtdPassChegada", "Chegada", 5, false),
                        detalhe("QtdPassDesembarque", "Desemb.", 5),
                        detalhe("QtdPassEmbarque", "Emb.", 5),
                        detalhe("QtdPassSaida", "Saída", 5),
                    }},
                    {.Kind = ckGroup, .Name = "grpReceita", .Caption = " Outros ", .Beside = true, .Rows = {
                        detalhe("ReceitaTotal", "Receita total", 12, false),
                        detalhe("KmPercursoTotal", "Km percurso", 9),
                        detalhe("ReceitaPorKm", "Receita km", 9),
                    }},
                    {.Kind = ckGroup, .Caption = " Veículo ", .Rows = {
                        detalhe("VeiculoChegada", "Chegada", 18, false),
                        veiculo("btnVeiculoChegada", true, &btnVeiculoChegada),
                        detalhe("VeiculoSaida", "Saída", 18, false),
                        veiculo("btnVeiculoSaida", false, &btnVeiculoSaida),
                    }},
                    {.Kind = ckGroup, .Caption = "  Próxima parada  ", .Beside = true, .Rows = {
                        detalhe("ProxParada_Nome", "Seccionamento", 30, false),
                    }},
                    {.Kind = ckGroup, .Caption = "  Tempos da próxima parada  ", .Rows = {
                        detalhe("ProxParada_PrevTempoChegada", "Percurso previsto", 7, false),
                        detalhe("ProxParada_RealTempoChegada", "Percurso realizado", 7),
                    }},
                    {.Kind = ckGroup, .Caption = "  Smartphone  ", .Beside = true, .Rows = {
                        detalhe("Viagem_Smartphone", "Patrimônio", 10, false),
                    }},
                }},
                {.Kind = ckTab, .Caption = "Motoristas e cobradores", .Rows = {
                    {.Kind = ckGroup, .Caption = " Motorista ", .Rows = {
                        detalhe("MotoristaChegada", "Chegada", 70, false),
                        detalhe("MotoristaSaida", "Saída", 70, false),
                    }},
                    {.Kind = ckGroup, .Caption = " Cobrador ", .Rows = {
                        detalhe("CobradorChegada", "Chegada", 50, false),
                        detalhe("CobradorSaida", "Saída", 50, false),
                    }},
                }},
                {.Kind = ckTab, .Caption = "Outros dados", .Rows = {
                    detalhe("Agente", "Agente 1", 40, false),
                    detalhe("Agente2", "Agente 2", 40),
                    detalhe("Viagem_VizoViagem", "Vizo de viagem", 10, false),
                    detalhe("Viagem_VizoViagemTrecho", "Vizo de viagem (trecho)", 10),
                    detalhe("DataHoraRegistro", "Registro em", 16),
                    detalhe("CarroTransitoMotivo_Descricao", "Motivo do atraso", 40, false),
                    detalhe("MotivoAtraso", "Complemento para o motivo do atraso", 70, false),
                    detalhe("Obs", "Observações", 70, false),
                }},
            }, .Into = &pgcDetalhes},
        }});
    // clang-format on
    for (const auto& [campo, edit] : detalhes)
        Detalhes.insert(campo, edit);
    // Cells can't be edited here; an entry is removed through mniExcluirClick, which deletes the
    // stored record before the loaded row.
    grdCarroTransito->setReadOnly(true);
    popCarroTransito = new QMenu(this);
    popCarroTransito->setObjectName(QStringLiteral("popCarroTransito"));
    mniExcluir = popCarroTransito->addAction(QStringLiteral("Excluir digitação"));
    mniExcluir->setObjectName(QStringLiteral("mniExcluir"));
    mniExcluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Limits Ctrl+Delete to the grid and its children, so the keys keep their usual meaning in the
    // edits. The action must also be added to the grid, as below, for this context to refer to it.
    mniExcluir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdCarroTransito->addAction(mniExcluir);
    grdCarroTransito->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu item's state is recomputed just before the menu opens, so it follows the rights and
    // the row of that moment.
    connect(grdCarroTransito, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        AtualizarDetalhes();
        popCarroTransito->popup(grdCarroTransito->mapToGlobal(p));
    });
    KyConnect(mniExcluir, &QAction::triggered, this, [this] { mniExcluirClick(); });
    cdsCarroTransito->AfterScroll = [this](DataSet&) { AtualizarDetalhes(); };
    // No search has run yet, so this call leaves the edits blank, the vehicle buttons and the
    // delete action disabled, and the revenue edits shown or hidden by right.
    AtualizarDetalhes();
}

// Completes pending input first, then checks the codes and the period. A failed check leaves by
// exception, so Consultar goes no further and no query is run.
void TFConsCarroTransito::ValidarParametros()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtSeccionamento_Codigo), edtDataInicial, edtDataFinal,
                       static_cast<TKyEdit*>(edtLinha_Codigo), edtViagem_HoraSaida, edtViagem_VizoViagem,
                       static_cast<TKyEdit*>(edtVeiculo_Codigo), static_cast<TKyEdit*>(edtCobrador_Codigo),
                       static_cast<TKyEdit*>(edtMotorista_Codigo)})
        e->Validate();
    ExigirCadastrado(edtSeccionamento_Codigo, edtSeccionamento_Nome,
                     "Seccionamento não cadastrado ou indisponível: %s");
    // Compared only when both ends are filled in. Equal dates pass, giving a period of one day;
    // from the 10th to the 9th of the same month is refused.
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, "Linha não cadastrada ou indisponível: %s");
    ExigirCadastrado(edtVeiculo_Codigo, edtVeiculo_Placa, "Veículo não cadastrado ou indisponível: %s");
    ExigirCadastrado(edtCobrador_Codigo, edtCobrador_Nome, "Cobrador não cadastrado ou indisponível: %s");
    ExigirCadastrado(edtMotorista_Codigo, edtMotorista_Nome, "Motorista não cadastrado ou indisponível: %s");
    ExigirPeriodo(edtDataInicial, edtDataFinal, edtViagem_DataSaida, edtViagem_VizoViagem, edtDataFinal);
}

// Copies the parameters, runs the query and prepares the loaded fields for display. Dates, time
// and number are assigned only when filled in, so a blank one keeps the structure's default.
void TFConsCarroTransito::Consultar()
{
    ValidarParametros();
    TParametrosConsCarroTransito p;
    p.Seccionamento_Codigo = edtSeccionamento_Codigo->Text();
    // A negative index, as when nothing is selected, is sent as 0, the first entry.
    p.TipoPeriodo = qMax(0, cbxTipoPeriodo->ItemIndex());
    if (!edtDataInicial->IsNull())
        p.DataInicial = edtDataInicial->AsDate();
    if (!edtDataFinal->IsNull())
        p.DataFinal = edtDataFinal->AsDate();
    p.Motorista_Codigo = edtMotorista_Codigo->Text();
    p.Cobrador_Codigo = edtCobrador_Codigo->Text();
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text();
    // The position in the combo's list is what the query receives: 0 is "Km de percurso", 1
    // "Data/hora saída", 2 the itinerary order. Rearranging the Items in the constructor would
    // change the meaning of these numbers.
    p.Ordem = qMax(0, cbxOrdem->ItemIndex());
    p.Linha_Codigo = edtLinha_Codigo->Text();
    p.Sentido = cbxSentido->Text();
    if (!edtViagem_DataSaida->IsNull())
        p.DataSaida = edtViagem_DataSaida->AsDate();
    if (!edtViagem_HoraSaida->IsNull())
        p.HoraSaida = edtViagem_HoraSaida->AsShortTime();
    if (!edtViagem_VizoViagem->IsNull())
        p.VizoViagem = edtViagem_VizoViagem->AsInteger();
    p.Tipo = cbxTipo->Text();
    p.Intermediaria = SimNao(cbxIntermediaria);
    p.Receita = VerReceita();

    // Created after validation, so a refused parameter is reported before any wait message
    // appears.
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // The search reads through ConnectionLeitura, while the deletion in mniExcluirClick uses
    // Connection.
    auto q = AbrirConsCarroTransito(DM->ConnectionLeitura, p);
    {
        // The inner block bounds this guard: linked controls stay quiet while rows are loaded,
        // fields configured and the cursor returned to the start, and are released before the
        // details are refreshed.
        DisabledControls quieto(*cdsCarroTransito);
        cdsCarroTransito->LoadFromDataSet(*q);
        // Fields outside this list stay in the dataset, where the detail edits, the vehicle dialog
        // and the deletion read them by name.
        ShowFieldsOnly(*cdsCarroTransito,
                       {QStringLiteral("Importado"), QStringLiteral("Seccionamento"),
                        QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Linha_Codigo"),
                        QStringLiteral("Viagem_Descricao"), QStringLiteral("Viagem_DataHoraSaida")},
                       true);
        // A null label, zero width or null format leaves that property untouched. ReceitaTotal,
        // for one, gets just a format, so 1234.5 appears with grouped thousands and two decimals.
        // Formats matter for columns absent from the grid too, because the detail edits show
        // DisplayText.
        const struct {
            const char* campo;
            const char* rotulo;
            int largura;
            const char* formato;
        } exibicao[] = {{"Seccionamento_Codigo", "Codigo", 6, nullptr},
                        {"Seccionamento", nullptr, 30, nullptr},
                        {"Empresa_Codigo", "Empresa", 6, nullptr},
                        {"Linha_Codigo", "Linha", 6, nullptr},
                        {"Viagem_Descricao", "Itinerário", 37, nullptr},
                        {"Viagem_DataHoraSaida", "Início", 16, SFormatoDataHora},
                        {"Importado", "Importado", 8, nullptr},
                        {"ReceitaTotal", nullptr, 0, "#,##0.00"},
                        {"KmPercursoTotal", nullptr, 0, "#,##0.0"},
                        {"ReceitaPorKm", nullptr, 0, "#,##0.00"},
                        {"DataHoraRegistro", nullptr, 0, SFormatoDataHora},
                        {"PrevDataHoraChegada", nullptr, 0, SFormatoDataHora},
                        {"PrevDataHoraSaida", nullptr, 0, SFormatoDataHora},
                        {"DataHoraChegada", nullptr, 0, SFormatoDataHora},
                        {"DataHoraSaida", nullptr, 0, SFormatoDataHora}};
        for (const auto& e : exibicao) {
            // A reference is taken without a test, so the result must contain each listed column,
            // the revenue ones included, whether or not p.Receita is set.
            Field& f = cdsCarroTransito->FieldByName(QLatin1String(e.campo));
            if (e.rotulo)
                f.setDisplayLabel(QString::fromUtf8(e.rotulo));
            if (e.largura)
                f.setDisplayWidth(e.largura);
            if (e.formato)
                f.setDisplayFormat(QLatin1String(e.formato));
        }
        // Only the displayed text changes; the fields keep their minutes as integers, which the
        // comparisons in AtualizarDetalhes rely on.
        for (const char* m :
             {"PrevTempoParada", "TempoParada", "ProxParada_PrevTempoChegada", "ProxParada_RealTempoChegada"})
            cdsCarroTransito->FieldByName(QLatin1String(m)).OnGetText = [](Field& f, QString& Text, bool) {
                Text = MinutosTexto(f);
            };
        cdsCarroTransito->First();
    }
    // Runs for an empty result as well, blanking whatever the previous search had left in the
    // edits.
    AtualizarDetalhes();
}

// Brings the delete action, buttons, edits and text colours into line with the current row. It can
// be called with the dataset closed or empty, which is how the constructor first uses it.
void TFConsCarroTransito::AtualizarDetalhes()
{
    const bool linha = cdsCarroTransito->Active() && !cdsCarroTransito->IsEmpty();
    const bool direito = DM->ActionList.Permitido("actExcluirDigitacaoCarroTransito");
    // Without the right the item disappears; with the right but no row it stays visible and
    // disabled.
    mniExcluir->setVisible(direito);
    mniExcluir->setEnabled(direito && linha);
    const bool receita = VerReceita();
    // The distance is hidden together with the two revenue values, under the same right.
    for (const char* c : {"ReceitaTotal", "KmPercursoTotal", "ReceitaPorKm"})
        Detalhes.value(QLatin1String(c))->setVisible(receita);
    btnVeiculoChegada->setEnabled(linha);
    btnVeiculoSaida->setEnabled(linha);
    // The edits are reused from row to row, so each goes back to black before the rules below
    // colour it; otherwise a red from the previous row would remain. DisplayText brings in the
    // formats and the minute conversion set by Consultar.
    for (auto it = Detalhes.begin(); it != Detalhes.end(); ++it) {
        Field* f = linha ? cdsCarroTransito->FindField(it.key()) : nullptr;
        it.value()->setText(f ? f->DisplayText() : QString());
        QPalette pal = it.value()->palette();
        pal.setColor(QPalette::Text, Qt::black);
        it.value()->setPalette(pal);
    }
    // The rules below read fields of the current record, so they need one to exist.
    if (!linha)
        return;
    // The name must be one registered through detalhe, since the edit found in the map is used
    // without a null check.
    const auto cor = [this](const char* campo, const QColor& c) {
        TKyEdit* e = Detalhes.value(QLatin1String(campo));
        QPalette pal = e->palette();
        pal.setColor(QPalette::Text, c);
        e->setPalette(pal);
    };
    const auto campo = [this](const char* n) -> const Field& {
        return cdsCarroTransito->FieldByName(QLatin1String(n));
    };
    // Colours the actual value against the planned one: red when greater, blue when less, black
    // when equal. With 10 minutes planned, a stop of 12 turns red and one of 8 blue. If either is
    // null there is nothing to compare and the edit stays black.
    const auto comparar = [&](const char* real, const char* previsto) {
        const Field& r = campo(real);
        const Field& p = campo(previsto);
        if (r.IsNull() || p.IsNull())
            return;
        // Stop times compare as integers, arrivals and departures as date/times. Both columns of a
        // pair need the same type, because a result that is neither greater nor less, unordered
        // included, counts as 0 and shows black.
        const auto a = r.DataType() == ftInteger ? QVariant(r.AsInteger()) : QVariant(r.AsDateTime().toQDateTime());
        const auto b = p.DataType() == ftInteger ? QVariant(p.AsInteger()) : QVariant(p.AsDateTime().toQDateTime());
        const int c = QVariant::compare(a, b) == QPartialOrdering::Greater ? 1
                      : QVariant::compare(a, b) == QPartialOrdering::Less  ? -1
                                                                           : 0;
        cor(real, c > 0 ? QColor(Qt::red) : c < 0 ? QColor(Qt::blue) : QColor(Qt::black));
    };
    comparar("DataHoraChegada", "PrevDataHoraChegada");
    comparar("DataHoraSaida", "PrevDataHoraSaida");
    comparar("TempoParada", "PrevTempoParada");
    // Marks a change made at the stop: the departure edit turns red when its text differs from the
    // arrival's. With no arrival value there is nothing to have changed, so nothing is marked; an
    // empty departure after a filled arrival does count as different.
    for (auto [chegada, saida] :
         {std::pair{"VeiculoChegada", "VeiculoSaida"}, std::pair{"MotoristaChegada", "MotoristaSaida"},
          std::pair{"CobradorChegada", "CobradorSaida"}}) {
        const Field& c = campo(chegada);
        if (!c.IsNull() && c.AsString() != campo(saida).AsString())
            cor(saida, Qt::red);
    }
    // This one is not measured against the planned time: 0 or less is red, 1 minute or more stays
    // black. For a null the edit is blank, so its colour doesn't show.
    if (campo("ProxParada_RealTempoChegada").AsInteger() < 1)
        cor("ProxParada_RealTempoChegada", Qt::red);
}

// Lists the vehicle, or pair of vehicles, of the current trip entry on arrival or departure. The
// trip's Id and the row's TempoTotal select the record; if none is found, no dialog opens.
void TFConsCarroTransito::DetalhesVeiculo(bool Chegada)
{
    if (!cdsCarroTransito->Active() || cdsCarroTransito->IsEmpty())
        return;
    auto q = AbrirVeiculoTransito(DM->ConnectionLeitura,
                                  cdsCarroTransito->FieldByName(QStringLiteral("Viagem_Id")).AsInteger(),
                                  cdsCarroTransito->FieldByName(QStringLiteral("TempoTotal")).AsInteger(), Chegada);
    if (q->Eof())
        return;
    // An in-memory list local to this call, so ConsultaDlg must have finished with it by the time
    // it returns.
    TKyClientDataSet lista;
    lista.Criar({{"Tipo", ftString, 20, "Tipo", 18}, {"Veiculo", ftString, 80, "Veículo", 40}});
    const QString principal = q->FieldByName(QStringLiteral("Veiculo_Descricao")).AsString();
    const QString companheiro = q->FieldByName(QStringLiteral("Companheiro_Descricao")).AsString();
    const auto linha = [&lista](const QString& tipo, const QString& veiculo) {
        lista.Append();
        lista.FieldByName(QStringLiteral("Tipo")).setAsString(tipo);
        lista.FieldByName(QStringLiteral("Veiculo")).setAsString(veiculo);
        lista.Post();
    };
    // With a companion, the companion goes first as "Veículo principal" and Veiculo_Descricao
    // becomes "Veículo auxiliar". For vehicle A with companion B the list reads B, then A; without
    // a companion it has A alone, as principal.
    if (companheiro.isEmpty()) {
        linha(QStringLiteral("Veículo principal"), principal);
    } else {
        linha(QStringLiteral("Veículo principal"), companheiro);
        linha(QStringLiteral("Veículo auxiliar"), principal);
    }
    // Appending leaves the cursor on the last row; the dialog should start at the first.
    lista.First();
    ConsultaDlg(&lista, 500, 300, QStringLiteral("Veículo"), QStringLiteral("Detalhes do(s) veículo(s) escalados."));
}

// Deletes the current entry after rechecking right and row, since either may have changed since
// the action's state was last computed.
void TFConsCarroTransito::mniExcluirClick()
{
    AtualizarDetalhes();
    if (!mniExcluir->isVisible() || !mniExcluir->isEnabled())
        return;
    // The password is asked for only after the user has confirmed; refusing either one ends here
    // with nothing deleted.
    if (!ConfirmMsg(QStringLiteral("Delete record?")) || !ExecutarConfSenhaDlg())
        return;
    // The import right is held only while its action is enabled (rights disable actions).
    ExcluirCarroTransito(DM->Connection, cdsCarroTransito->FieldByName(QStringLiteral("Id")).AsInteger(),
                         DM->ActionList.Permitido("actPermirirExcluirDigitacaoImportada"));
    // Reached only when the stored record was deleted without an exception, so a failure keeps the
    // row on screen. Removing the loaded row spares a new search.
    cdsCarroTransito->Delete();
    AtualizarDetalhes();
}

// The base class goes first and receives ToPage by reference, so the test sees any page it may
// have put there. The search runs just on the step from parameters to results, and an exception
// from Consultar passes out through this handler.
void TFConsCarroTransito::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && Assistente->activePage() == pagMestre)
        Consultar();
}

TFConsCarroTransito* ExibirConsCarroTransito()
{
    return ShowForm<TFConsCarroTransito>(nullptr);
}

// The right follows the main menu item, which must be both visible and enabled. Without a main
// window or that item the answer is false.
bool ConsCarroTransitoPermitida()
{
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniConsCarroTransito")) : nullptr;
    return a && a->isVisible() && a->isEnabled();
}

// Opens the consultation already filtered to one trip, skipping the parameter page. A user without
// access gets EAbort before any form is created, so callers must expect the exception.
void AbrirConsCarroTransito(const QString& Linha_Codigo, const QString& Linha_Descricao, const QString& Sentido,
                            TDateTime DataSaida, TDateTime HoraSaida)
{
    if (!ConsCarroTransitoPermitida())
        throw EAbort();
    // The form has no parent, so this pointer owns it and destroys it on each way out, the early
    // return and exceptions included.
    auto form = std::make_unique<TFConsCarroTransito>(nullptr);
    // Starting from the parameter page is what makes the later move to pagResultado count as a
    // step that runs Consultar.
    form->Assistente->setActivePage(form->pagMestre);
    // Must come before the assignments below, which it would otherwise wipe out.
    form->LimparParametros();
    form->cbxTipoPeriodo->setItemIndex(0);
    form->cbxOrdem->setItemIndex(0);
    form->edtLinha_Codigo->setText(Linha_Codigo);
    form->edtLinha_Descricao->setText(Linha_Descricao);
    // The description came with the code, so the code is marked as already validated; this has to
    // follow setText, which changes the edit's content.
    form->edtLinha_Codigo->setValidated(true);
    form->cbxSentido->setText(Sentido);
    form->edtViagem_DataSaida->setAsDate(DataSaida);
    form->edtViagem_HoraSaida->setAsShortTime(HoraSaida);
    // This page change runs the search, through AssistenteActivePageChanging.
    form->Assistente->setActivePage(form->pagResultado);
    // If the wizard did not reach the results, the form is discarded without being shown.
    if (form->Assistente->activePage() != form->pagResultado)
        return;
    form->ShowModal();
}
