/*
 * Collects filters for free and partly paid tickets over two wizard pages, parameters and an
 * optional agency list, and shows the rows with their totals on a third. A single typed agency and
 * the agency list exclude each other: the look-up empties and disables the list, and Parametros
 * reads it only when no code is typed. Entering the result page runs Carregar, which validates,
 * checks, releases the old result and loads the new one. FResultado owns the rows that the grid,
 * the detail window and the export work from. FormCreate has to give the agency list its fields
 * before it can be used.
 */
#include "uLigarCodigo.h"
#include "uCargaDemonstrativo.h"
#include "uRelDemoPasGratuitasParciais.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

namespace relDemoPasGratuitasParciais {

const char* const SAguarde = "Aguarde enquanto o sistema processa os dados...";

} // namespace relDemoPasGratuitasParciais

// Builds the three pages in wizard order and wires the look-ups and buttons. The agency list is
// created without fields here, and the result source without rows.
TFRelDemoPasGratuitasParciais::TFRelDemoPasGratuitasParciais(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    using G = TGratuita;
    using T = TParcial;
    setObjectName(QStringLiteral("FRelDemoPasGratuitasParciais"));
    setWindowTitle(QStringLiteral("Relatório demonstrativo de passagens gratuitas e parciais"));
    resize(900, 620);
    // No default is set for these dates, so the user chooses which of the two periods to fill.
    const auto data = [](const char* nome, const char* rotulo, bool ao_lado, TKywwDBDateTimePicker** into) {
        return TKyLayoutRow{
            .Kind = ckDatePicker, .Name = nome, .Caption = rotulo, .Width = 12, .Beside = ao_lado, .Into = into};
    };
    // Stores each check box in the slot given by its enum value, so the order on screen is free
    // and need not follow the enum. Parametros later copies the array by index, which holds only
    // while both sides use that same numbering. The boxes start ticked, so the first search
    // includes every free type.
    const auto gratuita = [this](G g, const char* nome, const char* texto, bool ao_lado) {
        return TKyLayoutRow{.Kind = ckCheckBox,
                            .Name = nome,
                            .Caption = texto,
                            .Beside = ao_lado,
                            .Default = true,
                            .Into = &ckbGratuitas[static_cast<std::size_t>(g)]};
    };
    // Works as gratuita does, over the separate array of partial types. DeficienteParcial, for
    // instance, lands in the slot of its own enum value although its box is laid out last.
    const auto parcial = [this](T t, const char* nome, const char* texto, bool ao_lado) {
        return TKyLayoutRow{.Kind = ckCheckBox,
                            .Name = nome,
                            .Caption = texto,
                            .Beside = ao_lado,
                            .Default = true,
                            .Into = &ckbParciais[static_cast<std::size_t>(t)]};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "Data de venda", .Rows = {
                 data("edtVendaInicial", "Data inicial", false, &edtVendaInicial),
                 data("edtVendaFinal", "Data final", true, &edtVendaFinal)}},
             {.Kind = ckGroup, .Name = "grpDataViagem", .Caption = "Data de viagem", .Beside = true, .Rows = {
                 data("edtViagemInicial", "Data inicial", false, &edtViagemInicial),
                 data("edtViagemFinal", "Data final", true, &edtViagemFinal)}},
             {.Name = "edtNomeComecando", .Caption = "Nome do passageiro (começando com)", .Into = &edtNomeComecando},
             {.Name = "edtNomeContendo", .Caption = "Nome do passageiro (contendo)", .Beside = true,
              .CharCase = ecUpperCase, .Into = &edtNomeContendo}},
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência emitente", .Width = 8,
                              .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtAgenteEmitente_Codigo", .Caption = "Agente emitente", .Width = 8,
                              .Beside = true,
                              .Into = &edtAgenteEmitente_Codigo},
                             "edtAgenteEmitente_Nome", &edtAgenteEmitente_Nome),
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 8,
                              .Beside = true, .DataType = dtInteger,
                              .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 5,
                              .CharCase = ecUpperCase, .MaxLength = 2, .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckComboBox, .Name = "cbxTipoTrecho", .Caption = "Tipo de trecho", .Width = 12, .Beside = true,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoTrecho},
             {.Kind = ckComboBox, .Name = "cbxSituacao", .Caption = "Situações", .Width = 24, .Beside = true,
              .Items = {"Todas as passagens", "Somente as embarcadas", "Somente as não embarcadas"},
              .Style = csDropDownList, .Default = 0, .Into = &cbxSituacao},
             {.Kind = ckGroup, .Name = "grpGratuitas", .Caption = "Tipos de passagens gratuitas", .Rows = {
                 gratuita(G::Cortesia, "ckbCortesia", "Cortesia", false),
                 gratuita(G::PasseMilitar, "ckbPasseMilitar", "Passe militar", true),
                 gratuita(G::IdosoGratuito, "ckbIdosoGratuito", "Idoso gratuito", true),
                 gratuita(G::JovemGratuito, "ckbJovemGratuito", "Jovem gratuito", true),
                 gratuita(G::PasseAuditor, "ckbPasseAuditor", "Passe auditor fiscal", false),
                 gratuita(G::PasseCrianca, "ckbPasseCrianca", "Passe criança", true),
                 gratuita(G::PasseDeficiente, "ckbPasseDeficiente", "Passe deficiente", true),
                 gratuita(G::PasseLivre, "ckbPasseLivre", "Passe livre", true)}},
             {.Kind = ckGroup, .Name = "grpParciais", .Caption = "Tipos de passagens parciais", .Beside = true, .Rows = {
                 parcial(T::Estudante, "ckbEstudanteParcial", "Estudante parcial", false),
                 parcial(T::Idoso, "ckbIdosoParcial", "Idoso parcial", true),
                 parcial(T::Jovem, "ckbJovemParcial", "Jovem parcial", true),
                 parcial(T::IdosoMelhorIdade, "ckbIdosoMelhorIdade", "Idoso melhor idade", false),
                 parcial(T::DeficienteParcial, "ckbDeficienteParcial", "Passe deficiente parcial", true)}},
             {.Kind = ckCheckBox, .Name = "ckbNovaEmissao",
              .Caption = "Considerar nova forma de emissão ( voucher emitido )", .Default = true,
              .Into = &ckbNovaEmissao}},
        })});
    // clang-format on
    // One agency typed: the list gives way to it; none, the list is back.
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Seccionamento não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection,
                 .Achado = [this](const QStringList& Colunas) {
                     // No columns means there is no agency in force, so the list page opens again.
                     // The list's rows are not restored: those removed when an agency was typed
                     // have to be entered again.
                     if (Colunas.isEmpty()) {
                         pagAgencias->setPageEnabled(true);
                         return;
                     }
                     // A row under edit is settled before the list is emptied. The dataset and the
                     // page are created further down in the constructor and reached through this,
                     // so the callback must not run before construction ends.
                     cdsAgenciaEmitente->CheckBrowseMode();
                     cdsAgenciaEmitente->EmptyDataSet();
                     // Disabling the page keeps the user from filling a list that Parametros would
                     // ignore while a code is typed.
                     pagAgencias->setPageEnabled(false);
                 }});
    LigarCodigo(edtAgenteEmitente_Codigo, {edtAgenteEmitente_Nome},
                {.Consulta = R"(
                    SELECT Pessoa.NomeUsual FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
                     WHERE Pessoa.eFuncionario = 1 AND PessoaFuncionario.Ativo = 1 AND PessoaFuncionario.CodigoZVD = :Codigo
                     LIMIT 1)",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // Offers active employees alone, the same condition the typed-code query
                     // applies, so a person picked here is also found when the code is validated
                     // again. A cancelled search returns nothing and leaves the field as it was.
                     TFuncionario f;
                     if (!GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.Ativo = 1")))
                         return std::nullopt;
                     // The code goes to the edit and the list of names to the linked controls in
                     // order, here just the usual name, as the query's single column does.
                     return TKyEscolhaCodigo{f.CodigoZVD, {f.NomeUsual}};
                 },
                 .Mensagem = "Funcionário não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    // The targets match the look-up's columns by position: the null one passes over the first
    // column, so the second lands in edtUF_Nome.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome}, ligacaoCodigo::UF());
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());

    // The form is the parent of the dataset and its source, so neither is deleted by hand. The
    // fields come later, in FormCreate.
    cdsAgenciaEmitente = new TKyClientDataSet(this);
    cdsAgenciaEmitente->setObjectName(QStringLiteral("cdsAgenciaEmitente"));
    dtsAgenciaEmitente = new TKyDataSource(cdsAgenciaEmitente, this);
    dtsAgenciaEmitente->setObjectName(QStringLiteral("dtsAgenciaEmitente"));
    // The navigator and the grid take their data from the page's Source, so the source has to
    // exist by now. No insert button is among the standard ones; the added buttons bring rows in,
    // each through a look-up.
    pagAgencias =
        MontarPagina(this, {.Name = "pagAgencias",
                            .Title = "Agências",
                            .Subtitle = "Informe o grupo de agências desejado e clique em avançar.",
                            .Source = dtsAgenciaEmitente,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navAgenciaEmitente",
                                      .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                      .Into = &navAgenciaEmitente},
                                     {.Kind = ckGrid, .Name = "grdAgenciaEmitente", .Into = &grdAgenciaEmitente}}});
    // MontarPagina has just filled navAgenciaEmitente through Into, so the buttons cannot be added
    // any earlier.
    navAgenciaEmitenteNovo = navAgenciaEmitente->AddButton(
        QStringLiteral("navAgenciaEmitenteNovo"), QStringLiteral("Nova"), style()->standardIcon(QStyle::SP_FileIcon));
    navAgenciaEmitenteGrupo =
        navAgenciaEmitente->AddButton(QStringLiteral("navAgenciaEmitenteGrupo"), QStringLiteral("Grupo"),
                                      style()->standardIcon(QStyle::SP_DirOpenIcon));
    navAgenciaEmitenteLimpar =
        navAgenciaEmitente->AddButton(QStringLiteral("navAgenciaEmitenteLimpar"), QStringLiteral("Limpar"),
                                      style()->standardIcon(QStyle::SP_TrashIcon));
    navAgenciaEmitenteNovo->OnClick = [this](QObject*) { navAgenciaEmitenteNovoClick(); };
    navAgenciaEmitenteGrupo->OnClick = [this](QObject*) { navAgenciaEmitenteGrupoClick(); };
    navAgenciaEmitenteLimpar->OnClick = [this](QObject*) { navAgenciaEmitenteLimparClick(); };

    // Stays without a dataset until Carregar attaches one, and turns off automatic editing because
    // the rows are for reading.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    TKywwDBNavigator* navResultado = nullptr;
    // Shapes the totals as read-only fields outside the Tab order; Carregar writes them and the
    // user never does.
    const auto total = [](const char* nome, const char* rotulo, bool ao_lado, TKyEdit** into) {
        return TKyLayoutRow{.Name = nome,
                            .Caption = rotulo,
                            .Width = 16,
                            .Beside = ao_lado,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = into};
    };
    // The navigator carries no standard record buttons, just the three added below, and its
    // pointer is local because nothing needs it after that. Next is absent from this page, as it
    // is the last one.
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
                        total("edtQuantidade", "Quantidade de passagens", false, &edtQuantidade),
                        total("edtTotalPaga", "Total de tarifa paga", true, &edtTotalPaga),
                        total("edtTotalReal", "Total de tarifa real", true, &edtTotalReal)}});
    navDetalhesPassagem = BotaoNavegador(
        navResultado,
        {.Name = "navDetalhesPassagem", .Caption = "Detalhes da passagem", .Icon = QStyle::SP_FileDialogContentsView});
    btnExportar = BotaoNavegador(navResultado,
                                 {.Name = "btnExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton});
    navAtualizar = BotaoNavegador(navResultado,
                                  {.Name = "navAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navDetalhesPassagem->OnClick = [this](QObject*) { navDetalhesPassagemClick(); };
    btnExportar->OnClick = [this](QObject*) { btnExportarClick(); };
    navAtualizar->OnClick = [this](QObject*) { navAtualizarClick(); };
    grdResultado->setReadOnly(true);
    KyCarregarTextosGrade(*grdResultado);
}

// The base class goes first, since the page links used here belong to it.
void TFRelDemoPasGratuitasParciais::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Ties the agency list to its page with the post action, so a row still being typed is not
    // left pending when the page changes.
    FPageLinks->Add(pagAgencias, {cdsAgenciaEmitente}, {paPost});
    // Codigo does not exist until this call has created the list's fields, so the handler has to
    // be attached after it.
    PrepararListaAgencias(*cdsAgenciaEmitente);
    // Typing a code fills the whole row from the database, not just this field. No section types
    // are passed, so agencies are not narrowed by type.
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, texto);
    };
}

// Gathers the filters without validating them; Carregar runs the look-ups and settles the agency
// list beforehand.
TParametrosGratuitasParciais TFRelDemoPasGratuitasParciais::Parametros() const
{
    // Situacao is the combo's index cast to the enum, so items and enumerators have to keep the
    // same order: index 2, "Somente as não embarcadas", becomes the enumerator of value 2. An
    // index of -1, meaning nothing selected, is raised to 0, all tickets. An empty granting
    // authority turns into 0, since toInt gives 0 for text that is no number.
    TParametrosGratuitasParciais p{.VendaInicial = edtVendaInicial->Date(),
                                   .VendaFinal = edtVendaFinal->Date(),
                                   .ViagemInicial = edtViagemInicial->Date(),
                                   .ViagemFinal = edtViagemFinal->Date(),
                                   .NomeComecando = edtNomeComecando->Text(),
                                   .NomeContendo = edtNomeContendo->Text(),
                                   .Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
                                   .Agente_Codigo = edtAgenteEmitente_Codigo->Text().trimmed(),
                                   .Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
                                   .UF_Sigla = edtUF_Sigla->Text().trimmed(),
                                   .PoderConcedente_Id = edtPoderConcedente_Id->Text().trimmed().toInt(),
                                   .TipoTrecho = cbxTipoTrecho->Text(),
                                   .Situacao = static_cast<TSituacaoEmbarque>(std::max(0, cbxSituacao->ItemIndex())),
                                   .NovaEmissao = ckbNovaEmissao->isChecked()};
    // Copies by position, so slot i of the parameters describes the same type as check box i. The
    // loop runs over the form's array, which the parameter array has to match in size.
    for (std::size_t i = 0; i < ckbGratuitas.size(); ++i)
        p.Gratuitas[i] = ckbGratuitas[i]->isChecked();
    for (std::size_t i = 0; i < ckbParciais.size(); ++i)
        p.Parciais[i] = ckbParciais[i]->isChecked();
    // A typed code wins over the list: with one typed, Agencias stays empty. With neither, both
    // are empty and no agency is named.
    if (p.Agencia_Codigo.isEmpty())
        p.Agencias = IdsAgencias(*cdsAgenciaEmitente);
    return p;
}

// Picks an agency in the search window, then fills the new row by its code, through the same
// look-up as a typed code. Rows from either way therefore hold the same fields.
void TFRelDemoPasGratuitasParciais::navAgenciaEmitenteNovoClick()
{
    TSeccionamento s;
    // Leaving before CheckBrowseMode means a cancelled search does not disturb a row being typed.
    if (!GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar agência"), true))
        return;
    // Settles any pending row, then opens a new one for the look-up to write into; it fills the
    // current row and does not post it, so Post has to follow.
    cdsAgenciaEmitente->CheckBrowseMode();
    cdsAgenciaEmitente->Append();
    AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, s.Codigo);
    cdsAgenciaEmitente->Post();
}

// Adds many agencies at once. The pending row is settled before anything is asked, so it is
// settled even if the user then gives up.
void TFRelDemoPasGratuitasParciais::navAgenciaEmitenteGrupoClick()
{
    cdsAgenciaEmitente->CheckBrowseMode();
    // The user's answer picks the source: 0 for the poles of a CEEM, 1 for a section group, and
    // any other value adds nothing.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        // The call fills ceem as well as returning the poles, and ceem.Id is handed on below, so
        // it has to come first. An empty list adds nothing.
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos),
                              ceem.Id);
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        // The group's id is used twice: once as the filter and once passed along with the rows, as
        // the CEEM's id is in the other case.
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id),
                              grupo.Id);
        break;
    }
    default: break;
    }
}

void TFRelDemoPasGratuitasParciais::navAgenciaEmitenteLimparClick()
{
    // "No" is the default button, so a stray Enter keeps the rows, and any answer other than yes
    // leaves the list as it is.
    if (MessageDlgDef(QStringLiteral("Deseja excluir todos registros?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Ends the edit in progress before the rows go, so no half-typed row is left over an emptied
    // list.
    cdsAgenciaEmitente->CheckBrowseMode();
    cdsAgenciaEmitente->EmptyDataSet();
}

// Checks first, discards second, loads last: a refused code or parameter raises before the earlier
// result is touched.
void TFRelDemoPasGratuitasParciais::Carregar()
{
    // Runs the look-ups again for codes typed just before Next. The agency's look-up may also
    // empty the agency list, so this has to happen before the parameters are read.
    for (TKyComboEdit* e :
         {edtAgenciaEmitente_Codigo, edtAgenteEmitente_Codigo, edtEmpresa_Codigo, edtPoderConcedente_Id, edtUF_Sigla})
        e->Validate();
    // A row still being typed has to be settled before Parametros collects the ids, or that agency
    // could be left out.
    cdsAgenciaEmitente->CheckBrowseMode();
    const TParametrosGratuitasParciais p = Parametros();
    VerificarParametrosGratuitasParciais(p);
    // The source lets go of the rows before FResultado is cleared, because clearing destroys the
    // dataset it points at.
    dtsResultado->setDataSet(nullptr);
    FResultado = {};
    // Blank totals keep the figures of the previous search from standing beside an empty grid if
    // the load fails.
    for (TKyEdit* e : {edtQuantidade, edtTotalPaga, edtTotalReal})
        e->setText(QString());
    // The lambda writes into r by reference, and r is read as soon as the wait returns, so the
    // load has to be finished by then.
    TResultadoGratuitasParciais r;
    AguardarDemonstrativo({.Texto = QString::fromUtf8(relDemoPasGratuitasParciais::SAguarde), .Cancelar = false},
                          [&](TKyWaitDlg&) { r = CarregarGratuitasParciais(DM->Connection, p); });
    // The grid's source gets a plain pointer while r still owns the rows. No test for an empty
    // result is made here: with no tickets, the quantity simply reads 0.
    dtsResultado->setDataSet(r.Passagens.get());
    edtQuantidade->setText(QString::number(r.Quantidade));
    // The mask groups thousands and keeps two decimals, with at least one digit before them, so a
    // total of zero still shows a digit and not a blank.
    edtTotalPaga->setText(FormatCurr(QStringLiteral("#,##0.00"), r.TotalPaga));
    edtTotalReal->setText(FormatCurr(QStringLiteral("#,##0.00"), r.TotalReal));
    // Ownership passes to the form without moving the dataset itself, so the pointer given to the
    // source stays valid. Leaving this out would destroy the rows when r goes out of scope.
    FResultado = std::move(r);
}

// Starts the load on entering the result page from another one. The page being left is read before
// the base class runs, and ToPage after it, since the base may change the target through the
// reference.
void TFRelDemoPasGratuitasParciais::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back to the parameters and forward again therefore runs the whole query anew, with the
    // filters as they then are.
    if (ToPage == pagResultado && daPagina != pagResultado)
        Carregar();
}

void TFRelDemoPasGratuitasParciais::navAtualizarClick()
{
    // The rows in memory shown again; the statement is not run anew.
    dtsResultado->setDataSet(nullptr);
    // Before the first load there are no rows, and the source just stays detached. Otherwise the
    // cursor returns to the first row before the grid is attached again, so the display starts at
    // the top.
    if (FResultado.Passagens) {
        FResultado.Passagens->First();
        dtsResultado->setDataSet(FResultado.Passagens.get());
    }
}

void TFRelDemoPasGratuitasParciais::navDetalhesPassagemClick()
{
    // Without a load, or with a load of no rows, there is no current ticket to open.
    if (!FResultado.Passagens || FResultado.Passagens->IsEmpty())
        return;
    // The grid and this code share one dataset, so its current row is the one selected in the
    // grid. The four fields together identify the ticket for the detail window.
    const DataSet& d = *FResultado.Passagens;
    AbrirDetalhePassagem(d.FieldByName("Codigo").AsString(), d.FieldByName("Modelo").AsString(),
                         d.FieldByName("Serie").AsString(), d.FieldByName("Bilhete").AsString());
}

void TFRelDemoPasGratuitasParciais::btnExportarClick()
{
    // An export without rows is dropped silently, with no message and no empty output.
    if (!FResultado.Passagens || FResultado.Passagens->IsEmpty())
        return;
    // The export works from the grid, not the query, so it needs the dataset still attached to the
    // grid's source.
    KyExportarGrade(*grdResultado);
}

TFRelDemoPasGratuitasParciais* ExibirRelDemoPasGratuitasParciais()
{
    return ShowForm<TFRelDemoPasGratuitasParciais>(nullptr);
}
