/*
 * Builds a wizard that gathers filters for the attendance statement, optionally takes a list of
 * agencies, and shows the vouchers found in a grid with totals. The filter controls' handlers keep
 * code, name and hidden id in step, and the issuing agency's handler decides whether the agency
 * list page takes part. On entering the result page the filters are checked, gathered into one
 * TParametrosAtendimentos and handed to the loader, which fills cdsDados; the totals are then
 * computed from those rows. The result page can reload with the current filters, export the grid
 * or open the current voucher through a service.
 */
#include "uAgenciaDigitalDemonstrativoAtendimentos.h"

#include "AgenciaDigital.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyMemoDlg.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "Wizard.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uServicos.h"

namespace {

// The lines of "Informações", each closed by a blank, the paragraphs by an empty line.
QStringList LinhasInformacoes()
{
    // Kept as narrow literals and converted with fromUtf8 below, so the accented text depends on
    // this source being stored and compiled as UTF-8.
    const char* const paragrafos[] = {
        "Situações para ALP de Internet ou Televenda envolvendo pagamento + antifraude: ",
        "Contestada: A compra foi confirmada, porém o titular do cartão não reconheceu essa compra posteriormente e "
        "solicitou o estorno do pagamento junto à operadora. ",
        "Confirmada: compra confirmada na operadora e no antifraude (exceto para clientes lista branca que não passam "
        "pelo antifraude). ",
        "Reprovada: compra reprovada pelo antifraude. ",
        "Negada(internet): compra negada pela autorizadora. ",
        "Abandonada(internet): o cliente abandonou/não concluiu a compra. ",
        "Cancelada(internet): o cliente clicou em \"Cancelar\" na tela de pagamento. ",
        "Outras: outras situações. ",
    };
    QStringList l;
    for (const char* p : paragrafos) {
        // The separator goes before every paragraph except the first, so no empty line opens or
        // ends the text: the 8 paragraphs give 8 + 7 = 15 lines.
        if (!l.isEmpty())
            l << QString();
        l << QString::fromUtf8(p);
    }
    return l;
}

} // namespace

// Builds the three pages in the order parameters, agencies, result. The order of statements
// matters: each page call fills the member pointers named in its Into entries, and the code after
// it uses those controls at once.
TFAgenciaDigitalDemonstrativoAtendimentos::TFAgenciaDigitalDemonstrativoAtendimentos(QWidget* AOwner)
    : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FAgenciaDigitalDemonstrativoAtendimentos"));
    setWindowTitle(QStringLiteral("Demonstrativo de atendimentos"));
    setMinimumSize(790, 590);
    resize(790, 590);
    // Adapts an action without arguments to the handler signature, which passes a sender that none
    // of these handlers need.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // Makes the search button handler shared by both agency fields. It takes the addresses of the
    // member pointers, not the pointers themselves, because the controls don't exist yet when the
    // handler is made; the page fills them later and the click reads them then. A cancelled search
    // changes nothing. After a choice the field's own validation runs, and for the issuing agency
    // that is what switches the agency list page off.
    const auto secao = [this](TKyComboEdit** codigo, TKyEdit** nome) {
        return [this, codigo, nome](QObject*) {
            TSeccionamento s;
            if (!GetBusca().Seccionamento(s, false))
                return;
            (*codigo)->setText(s.Codigo);
            (*nome)->setText(s.Nome.toUpper());
            (*codigo)->Validate();
        };
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .VisibleButtons = {K::Start, K::Next, K::Cancel}, .EnabledButtons = {K::Start, K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo", .Width = 14, .Items = {"", "INTERNET", "TELEVENDA"},
              .Style = csDropDownList, .Into = &cbxTipo},
             {.Kind = ckEdit, .Name = "edtNumero", .Caption = "Número", .Width = 10, .Beside = true,
              .DataType = dtInteger, .Into = &edtNumero},
             {.Kind = ckComboBox, .Name = "cbxSituacao", .Caption = "Situação", .Width = 18, .Beside = true,
              .Items = {"", "CONCLUÍDA", "CONFIRMADA", "DEVOLVIDA", "NÃO CONFIRMADA"}, .Style = csDropDownList,
              .Into = &cbxSituacao},
             {.Kind = ckComboBox, .Name = "cbxSituacaoPagamento", .Caption = "Situação pagamento", .Width = 16,
              .Beside = true, .Items = {"", "CONTESTADA", "CONFIRMADA", "REPROVADA", "NEGADA", "ABANDONADA",
                                         "CANCELADA", "OUTRAS"},
              .Style = csDropDownList, .Into = &cbxSituacaoPagamento}},
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência emitente", .Width = 8,
                              .OnButtonClick = secao(&edtAgenciaEmitente_Codigo, &edtAgenciaEmitente_Nome),
                              .StrZero = 4, .OnValidate = evento([this] { edtAgenciaEmitente_CodigoValidate(); }),
                              .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtAgenteEmitente_Codigo", .Caption = "Agente emitente", .Width = 8,
                              .OnButtonClick = evento([this] {
                                  // Only employees passing the PessoaFuncionario.Ativo condition
                                  // are offered, in line with the validation of a typed code,
                                  // which looks for an active employee.
                                  TFuncionario f;
                                  if (!GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.Ativo")))
                                      return;
                                  edtAgenteEmitente_Codigo->setText(f.Codigo);
                                  edtAgenteEmitente_Nome->setText(f.NomeUsual.toUpper());
                                  // Code and name both come from the record just chosen, so the
                                  // code is marked as validated instead of being looked up again.
                                  edtAgenteEmitente_Codigo->setValidated(true);
                              }),
                              .OnValidate = evento([this] { edtAgenteEmitente_CodigoValidate(); }),
                              .Into = &edtAgenteEmitente_Codigo},
                             "edtAgenteEmitente_Nome", &edtAgenteEmitente_Nome),
            LinhasCodigoNome({.Name = "edtAgenciaDestino_Codigo", .Caption = "Agência de destino", .Width = 8,
                              .OnButtonClick = secao(&edtAgenciaDestino_Codigo, &edtAgenciaDestino_Nome),
                              .StrZero = 4, .OnValidate = evento([this] { edtAgenciaDestino_CodigoValidate(); }),
                              .Into = &edtAgenciaDestino_Codigo},
                             "edtAgenciaDestino_Nome", &edtAgenciaDestino_Nome),
            LinhasCodigoNome({.Name = "edtCliente_Documento", .Caption = "CPF/CNPJ do cliente", .Width = 20,
                              .OnButtonClick = evento([this] {
                                  // Unlike the agency searches, this one fills everything the
                                  // validation would: document, name and the hidden id. The three
                                  // must change together, because the query filters by the id
                                  // while the user sees only the document and the name.
                                  TPessoa p;
                                  if (!GetBusca().Pessoa(p, false))
                                      return;
                                  edtCliente_Documento->setText(p.CPF_CNPJ);
                                  edtCliente_Nome->setText(p.Nome);
                                  m_cliente_Id = p.Id;
                                  // Set last, after the document text has been replaced, so that
                                  // the mark applies to the new text.
                                  edtCliente_Documento->setValidated(true);
                              }),
                              .OnValidate = evento([this] { edtCliente_DocumentoValidate(); }),
                              .Into = &edtCliente_Documento},
                             "edtCliente_Nome", &edtCliente_Nome),
            {{.Kind = ckEdit, .Name = "edtPassageiro", .Caption = "Nome do passageiro (começando com)",
              .CharCase = ecUpperCase, .Into = &edtPassageiro},
             {.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ", .Rows = LinhasPeriodo(
                 {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                  .Into = &edtDataInicial},
                 {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                  .Into = &edtDataFinal})},
             {.Kind = ckRadioGroup, .Name = "rgpVendasRetorno", .Caption = "  Vendas com retorno  ", .Beside = true,
              .Items = {"Todas as vendas", "Somente vendas com retorno", "Somente vendas sem retorno"}, .Default = 0,
              .Into = &rgpVendasRetorno},
             {.Kind = ckCheckBox, .Name = "chkVendasEscuras",
              .Caption = "Vendas escuras ( Atendimento via Chat que tenham o protocolo de atendimento ) ",
              .Default = false, .Into = &chkVendasEscuras}},
        })});
    // clang-format on
    pagMestre->onStartButtonClick = [this](bool& stop) {
        // The Start button serves here as an information button, so its usual navigation is
        // stopped before the text is shown.
        stop = true;
        Informacoes();
    };
    dtsAgencias = FontePagina(this, "Agencias", cdsAgencias);
    // Must come before the handler below is attached, since the Codigo field is looked up by name
    // and has to exist by then.
    PrepararListaAgencias(*cdsAgencias);
    // A code typed in the grid is not simply stored: it goes to AgenciaPorCodigo, which receives
    // the whole dataset and so can work on the current row's other fields too.
    cdsAgencias->FieldByName(QStringLiteral("Codigo")).OnSetText = [this](Field&, const QString& t) {
        AgenciaPorCodigo(*cdsAgencias, DM->ConnectionLeitura, t);
    };
    // Needed only during construction: the page fills it through Into, and the extra buttons are
    // then added to it.
    TKywwDBNavigator* navAgencias = nullptr;
    pagAgencias = MontarPagina(this, {.Name = "pagAgencias",
                                      .Title = "Agências",
                                      .Subtitle = "Informe o grupo de agências desejado e clique em avançar.",
                                      .VisibleButtons = {K::Back, K::Next, K::Cancel},
                                      .EnabledButtons = {K::Back, K::Next, K::Cancel},
                                      .Source = dtsAgencias,
                                      .Rows = {{.Kind = ckNavigator,
                                                .Name = "navAgencias",
                                                .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                                .Into = &navAgencias},
                                               {.Kind = ckGrid, .Name = "grdAgencias", .Into = &grdAgencias}}});
    // The navigator was given no insert button of its own; this one takes its place, so that a new
    // row starts from a search and not from a blank record.
    navAgenciasNova = navAgencias->InsertButton(QStringLiteral("navAgenciasNova"), QStringLiteral("Nova"),
                                                style()->standardIcon(QStyle::SP_FileIcon), nbsDelete);
    navAgenciasNova->setToolTip(QStringLiteral("Inserir um novo registro"));
    navAgenciasNova->OnClick = [this](QObject*) { navAgenciasNovaClick(); };
    navAgenciasGrupo = BotaoNavegador(navAgencias, {.Name = "navAgenciasGrupo",
                                                    .Caption = "Grupo",
                                                    .Icon = QStyle::SP_DirOpenIcon,
                                                    .Hint = "Adicionar grupo \nde agências",
                                                    .OnClick = [this] { navAgenciasGrupoClick(); }});
    navAgenciasLimpar = BotaoNavegador(navAgencias, {.Name = "navAgenciasLimpar",
                                                     .Caption = "Limpar",
                                                     .Icon = QStyle::SP_TrashIcon,
                                                     .Hint = "Excluir todos registros",
                                                     .OnClick = [this] { navAgenciasLimparClick(); }});

    // The result's source is kept as a member because loading detaches the dataset from it and
    // attaches it again afterwards.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    TKywwDBNavigator* navDados = nullptr;
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
            {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados},
            {.Kind = ckGroup, .Name = "grpTotais", .Caption = "Totais", .Rows = {
                LinhaLeitura({.Name = "edtPassagensEmitidas", .Caption = "Passagens emitidas", .Width = 14,
                              .Into = &edtPassagensEmitidas}),
                LinhaLeitura({.Name = "edtPassagensPendentes", .Caption = "Passagens pendentes", .Width = 14,
                              .Beside = true, .Into = &edtPassagensPendentes}),
                LinhaLeitura({.Name = "edtTotalPassagens", .Caption = "Total em passagens", .Width = 14,
                              .Beside = true, .Into = &edtTotalPassagens}),
                LinhaLeitura({.Name = "edtQuantidadeVendas", .Caption = "Quantidade de vendas", .Width = 10,
                              .Beside = true, .Into = &edtQuantidadeVendas}),
            }, .Into = &grpTotais},
        }});
    // clang-format on
    PaginasResultado = {pagResultado};
    navDetalheAlp = BotaoNavegador(navDados, {.Name = "navDetalheAlp",
                                              .Caption = "Detalhe da ALP",
                                              .Icon = QStyle::SP_FileDialogInfoView,
                                              .OnClick = [this] { navDetalheAlpClick(); }});
    // Ties the button to the service that opens a tele-sale. The name must match the one
    // navDetalheAlpClick asks for, or button and click would refer to different registrations.
    VincularServico<IAbrirAlp>(navDetalheAlp, QStringLiteral("AbrirTelevenda"));
    navExportar =
        BotaoNavegador(navDados, {.Name = "navExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton});
    navAtualizar = BotaoNavegador(navDados, {.Name = "navAtualizar",
                                             .Caption = "Atualizar",
                                             .Icon = QStyle::SP_BrowserReload,
                                             .Hint = "Atualizar dados",
                                             .OnClick = [this] { Atualizar(); }});
    popDados = ComandosGrade(*cxGridDados, "popDados", nullptr, feQuatro);
    // Rows grouped in the grid show each group's vouchers and their total.
    TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*cxGridDados);
    // "Total" has to be a field name of the loaded rows, since the group sum is taken over it;
    // renaming it in the query means changing it here as well.
    grupos->Grupos().SetSoma(QStringLiteral("Total"), QStringLiteral(" Total R$ #,##0.00 "));
    grupos->Grupos().SetContagem(QStringLiteral(" Quantidade # "));
    // The grid's commands receive the same grouping object the totals were set on, so both work
    // from one set of groups.
    popDados->SetAgrupamento(grupos);
    // Export goes through the grid's command object, hence the click is assigned here, once
    // popDados has been created.
    navExportar->OnClick = [this](QObject*) { popDados->Export(); };
    // The permission governs display only: EntrarResultado computes and writes the totals even
    // while the group is hidden.
    grpTotais->setVisible(DM->ActionList.Permitido("actMostrarGrupoTotalizacao"));
}

void TFAgenciaDigitalDemonstrativoAtendimentos::Informacoes()
{
    TKyMemoDlg d;
    d.setTitle(QStringLiteral("Informações"));
    d.setReadOnly(true);
    d.setWidth(690);
    d.setHeight(400);
    // With wrapping off, each string of the list stays one line, however long the paragraph is.
    d.setWordWrap(false);
    d.setLines(LinhasInformacoes());
    d.Execute();
}

// Switches between the two ways of choosing issuing agencies: one typed code, or the list on the
// next page. It starts from the state without a code and moves to the other only when a name was
// found.
void TFAgenciaDigitalDemonstrativoAtendimentos::edtAgenciaEmitente_CodigoValidate()
{
    // A typed issuing agency takes the place of the agency list, whose page the wizard then skips.
    pagAgencias->setPageEnabled(true);
    // Blanked before the lookup so that the name of a previous code can't remain beside a new one
    // that isn't found.
    edtAgenciaEmitente_Nome->setText(QString());
    const QString nome = NomeSeccionamentoAtendimento(DM->Connection, edtAgenciaEmitente_Codigo->Text());
    // An empty code gives an empty name, so clearing the field ends here with the agency page
    // enabled again.
    if (nome.isEmpty())
        return;
    edtAgenciaEmitente_Nome->setText(nome.toUpper());
    pagAgencias->setPageEnabled(false);
    // Rows already listed are dropped, so a list hidden behind a skipped page can't linger.
    // Clearing the code later brings the page back empty, and the agencies have to be entered
    // again.
    cdsAgencias->EmptyDataSet();
}

void TFAgenciaDigitalDemonstrativoAtendimentos::edtAgenteEmitente_CodigoValidate()
{
    edtAgenteEmitente_Nome->setText(QString());
    // The last argument asks for the usual name, the same one the search button writes, so typing
    // and searching show the same text.
    edtAgenteEmitente_Nome->setText(
        NomeAtendenteAgenciaDigital(DM->Connection, edtAgenteEmitente_Codigo->Text(), true).toUpper());
}

void TFAgenciaDigitalDemonstrativoAtendimentos::edtAgenciaDestino_CodigoValidate()
{
    // Cleared first, as in the other code fields: if the lookup doesn't return normally, no old
    // name is left next to the new code.
    edtAgenciaDestino_Nome->setText(QString());
    edtAgenciaDestino_Nome->setText(NomeSeccionamentoAtendimento(DM->Connection, edtAgenciaDestino_Codigo->Text()));
}

void TFAgenciaDigitalDemonstrativoAtendimentos::edtCliente_DocumentoValidate()
{
    edtCliente_Nome->setText(QString());
    // Name and id are both reset before the lookup. Parametros relies on this pairing: an empty
    // name means no customer filter, whatever the document field holds.
    m_cliente_Id = 0;
    const TClienteAtendimento c = ValidarClienteAtendimento(DM->Connection, edtCliente_Documento->Text());
    // An empty document is the answer to an empty text, and leaves the filter at id 0, meaning any
    // customer.
    if (c.Documento.isEmpty())
        return;
    // The typed text is replaced by the formatted number, so the field looks the same however the
    // digits were entered.
    edtCliente_Documento->setText(c.Documento);
    edtCliente_Nome->setText(c.Nome);
    m_cliente_Id = c.Id;
}

void TFAgenciaDigitalDemonstrativoAtendimentos::navAgenciasNovaClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar agência"), true))
        return;
    // A row still being edited is settled first, so that the append starts from a dataset in
    // browse mode.
    cdsAgencias->CheckBrowseMode();
    cdsAgencias->Append();
    // The row is filled from the search result but not posted here; it stays open in the grid
    // until the user posts it or a later CheckBrowseMode closes it. Grupo_Id 0 tells an agency
    // added by itself from those added through a group, which are loaded with the group's id.
    for (const auto& [campo, valor] :
         {std::pair{"Id", Variant(s.Id)}, std::pair{"Codigo", Variant(s.Codigo)}, std::pair{"Nome", Variant(s.Nome)},
          std::pair{"Localidade", Variant(s.Localidade_Nome)}, std::pair{"UF", Variant(s.UF)},
          std::pair{"Pais", Variant(s.Pais)}, std::pair{"Grupo_Id", Variant(0)}})
        cdsAgencias->ForceValue(QLatin1String(campo), valor);
}

void TFAgenciaDigitalDemonstrativoAtendimentos::navAgenciasGrupoClick()
{
    TGrupoSeccionamento g;
    if (!GetBusca().GrupoSeccionamento(g))
        return;
    cdsAgencias->CheckBrowseMode();
    // The group's id is passed twice on purpose: once inside the filter that selects its agencies,
    // and once as the value that goes with the added rows.
    AdicionarAgencias(*cdsAgencias, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(g.Id), g.Id);
}

void TFAgenciaDigitalDemonstrativoAtendimentos::navAgenciasLimparClick()
{
    if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        cdsAgencias->EmptyDataSet();
}

// Reads the controls into one parameter set, without checking them. EntrarResultado does the
// checking before its call, so the rules on required fields belong there.
TParametrosAtendimentos TFAgenciaDigitalDemonstrativoAtendimentos::Parametros() const
{
    TParametrosAtendimentos p;
    p.Tipo = cbxTipo->Text();
    p.Numero = edtNumero->Text();
    p.Situacao_ALP = cbxSituacao->Text();
    p.Situacao_Pagamento = cbxSituacaoPagamento->Text();
    // Trimmed here and in EntrarResultado's check alike, so that a code of blanks counts as empty
    // in both places and the agency list is then required and used.
    p.Agencia_Emitente = edtAgenciaEmitente_Codigo->Text().trimmed();
    // The list is read only when no code was typed, so at most one of the two issuing agency
    // filters is filled.
    if (p.Agencia_Emitente.isEmpty())
        p.Agencias = IdsAgencias(*cdsAgencias);
    p.Agente_Emitente = edtAgenteEmitente_Codigo->Text().trimmed();
    p.Agencia_Destino = edtAgenciaDestino_Codigo->Text().trimmed();
    // The id counts only while a customer name is displayed, which keeps an id the user can no
    // longer see from filtering the result.
    p.Cliente_Id = edtCliente_Nome->Text().isEmpty() ? 0 : m_cliente_Id;
    p.Passageiro = edtPassageiro->Text();
    p.DataInicial = edtDataInicial->Date();
    p.DataFinal = edtDataFinal->Date();
    // The radio order differs from the parameter's values: index 0 (all sales) gives -1, index 1
    // (with return) gives 1 and index 2 (without return) gives 0. No selection also gives -1.
    // Reordering the items requires changing this mapping.
    p.VendaRetorno = rgpVendasRetorno->ItemIndex() == 1 ? 1 : rgpVendasRetorno->ItemIndex() == 2 ? 0 : -1;
    p.SomenteVendaEscura = chkVendasEscuras->isChecked();
    return p;
}

// Runs the query when the result page is entered. The checks come first and raise on the first
// failure, so nothing is loaded and the previous rows stay untouched when a filter is missing.
void TFAgenciaDigitalDemonstrativoAtendimentos::EntrarResultado(WizardPage*)
{
    // Settles an agency row still being edited, so that both the emptiness check and the ids read
    // by Parametros see the finished list.
    cdsAgencias->CheckBrowseMode();
    // A voucher number is specific enough by itself, so period and agencies are required only
    // without one. Whatever is filled in those fields still goes into the parameters.
    if (edtNumero->Text().trimmed().isEmpty()) {
        if (edtDataInicial->Date().isZero())
            RaiseControlErrorFmt(edtDataInicial, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {QStringLiteral("Data de venda inicial")});
        if (edtDataFinal->Date().isZero())
            RaiseControlErrorFmt(edtDataFinal, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {QStringLiteral("Data de venda final")});
        // Only the days are compared, so a time of day in either field can't make a one-day period
        // invalid: the 10th at 18:00 to the 10th at 08:00 passes, the 11th to the 10th doesn't.
        if (edtDataInicial->Date().datePart() > edtDataFinal->Date().datePart())
            RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
        if (edtAgenciaEmitente_Codigo->Text().trimmed().isEmpty() && cdsAgencias->IsEmpty())
            RaiseError(QStringLiteral("É obrigatório informar um grupo de agências."));
    }
    const TParametrosAtendimentos p = Parametros();
    // The grid is detached while the rows are loaded and totalled, so it doesn't follow every
    // change of the dataset and its cursor.
    dtsDados->setDataSet(nullptr);
    Aguardar(QStringLiteral("Aguarde enquanto o sistema processa os dados..."),
             [&] { CarregarAtendimentos(DM->Connection, p, *cdsDados); });
    // Has to follow the load, as it works on the rows now in cdsDados, and comes before the
    // dataset is attached again, so the totals are in place when the grid shows the rows.
    const TTotaisAtendimentos t = TotalizarAtendimentos(*cdsDados);
    edtPassagensEmitidas->setText(FormatCurr(QStringLiteral("#,##0.00"), t.Emitidas));
    edtPassagensPendentes->setText(FormatCurr(QStringLiteral("#,##0.00"), t.Pendentes));
    edtTotalPassagens->setText(FormatCurr(QStringLiteral("#,##0.00"), t.Total));
    edtQuantidadeVendas->setText(QString::number(t.Vendas));
    dtsDados->setDataSet(cdsDados);
}

void TFAgenciaDigitalDemonstrativoAtendimentos::Atualizar()
{
    dtsDados->setDataSet(nullptr);
    // The filters are read from the controls again, not remembered from the last load, so a new
    // parameter added to Parametros reaches this reload too.
    Aguardar(QStringLiteral("Aguarde enquanto o sistema processa os dados..."),
             [&] { CarregarAtendimentos(DM->Connection, Parametros(), *cdsDados); });
    dtsDados->setDataSet(cdsDados);
}

void TFAgenciaDigitalDemonstrativoAtendimentos::navDetalheAlpClick()
{
    // With no result loaded, or an empty one, there is no current voucher to open. Active is
    // tested first, so IsEmpty is asked only of an open dataset.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    // The tele-sale screen takes the voucher's id as its text: only an integer reaches it.
    TServico<IAbrirAlp>::Obter(QStringLiteral("AbrirTelevenda"))
        .AbrirAlp(QString::number(cdsDados->FieldByName(QStringLiteral("ALP_Id")).AsInteger()));
}

TFAgenciaDigitalDemonstrativoAtendimentos* ExibirAgenciaDigitalDemonstrativoAtendimentos()
{
    return ShowForm<TFAgenciaDigitalDemonstrativoAtendimentos>(nullptr);
}
