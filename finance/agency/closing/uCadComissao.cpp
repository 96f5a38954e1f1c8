/*
 * Runs the commission rule form: a master dataset and three detail lists (agencies, ticket types,
 * services), with the rule life cycle handed to FCiclo. The constructor builds the pages and the
 * list datasets; FormCreate then links pages to datasets and calls Preparar, which describes the
 * fields, connects the events and opens the master. The order matters, since later steps use the
 * datasets and grids made by earlier ones. The master opens empty and is filled by a search; list
 * checks, batch additions and clearing all work on the rule that RegraAtual gives.
 */
#include "uCadComissao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "RegrasComissao.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>

namespace cadComissao {

const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

// Taking the first vector by value lets a temporary be extended and returned, so calls can be
// nested.
std::vector<TKyMetaFieldDef> Juntar(std::vector<TKyMetaFieldDef> a, std::initializer_list<TKyMetaFieldDef> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace cadComissao

TFCadComissao::TFCadComissao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadComissao"));
    setWindowTitle(QStringLiteral("Comissão"));
    resize(820, 560);
    // Taken once: a rule, ticket row or service row entered while this form is open gets this same
    // registration time, not the time of its own insert.
    FAbertura = TDateTime::now();
    // Has to exist before the situation page and the menu are asked of it below, and before
    // RegraAtual or VerificarAlterar, which only forward to it.
    FCiclo = new TCicloRegra(this, VariacaoComissao());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de regras de comissão.", .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5,
             .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Caption = "Nome da empresa",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtEmpresa_NomeUsual},
            {.Kind = ckComboBox, .Name = "cbxCalcularSobreTarifaOuTotal", .Field = "CalcularSobreTarifaOuTotal",
             .Caption = "Calcular a comissão sobre", .Width = 14, .Items = {"Tarifa", "Total"},
             .Style = csDropDownList, .Into = &cbxCalcularSobreTarifaOuTotal},
            {.Kind = ckCheckBox, .Name = "ckbCalcularDeduzindoICMS", .Field = "CalcularDeduzindoICMS",
             .Caption = "Calcular a comissão deduzindo o valor do ICMS", .Into = &ckbCalcularDeduzindoICMS},
            {.Kind = ckCheckBox, .Name = "ckbCalcularSobreSubstituicao", .Field = "CalcularSobreSubstituicao",
             .Caption = "Calcular a comissão sobre substituições", .Into = &ckbCalcularSobreSubstituicao},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Rules are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);
    // Handlers connected further down keep the addresses of Agencia, Passagem and Servico. As
    // members they last as long as the form, but they must be assigned here before their grids are
    // used below.
    Agencia = CriarLista("ComissaoSeccionamento", "Agência",
                         "Cadastro e manutenção das agências para a regra de comissão.", true);
    Passagem = CriarLista("ComissaoPassagem", "Passagem",
                          "Cadastro e manutenção dos tipos de passagens para a regra de comissão.", false);
    Servico = CriarLista("ComissaoServico", "Serviço",
                         "Cadastro e manutenção dos tipos de serviços para a regra de comissão.", false);
    FCiclo->CriarPaginaSituacao("Situação", "Situação da regra de comissão.");
    FCiclo->CriarMenu();
    for (TLista* l : {&Agencia, &Passagem, &Servico})
        l->Grade->OnEditButtonClick = [this, l](TDBGrid&) { grdEditButtonClick(*l); };
    Agencia.Grade->setCharCase(ecUpperCase);
}

// Makes one list's dataset, then its page with navigator, optional batch buttons and grid, and
// returns them together. The Into pointers aim at the local l, so MontarPagina has to fill them
// before l is returned, and no handler made here may capture l by reference.
TFCadComissao::TLista TFCadComissao::CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo,
                                                bool Secoes)
{
    using namespace cadComissao;
    TLista l;
    const QByteArray t(Tabela);
    // The layout rows carry plain char pointers, so each built name, such as "nav" +
    // "ComissaoPassagem", is kept in FNomes; a temporary QByteArray would be freed at the end of
    // the statement and leave the pointer dangling.
    const auto nome = [this](const QByteArray& n) { return FNomes.emplace_back(n).constData(); };
    l.DS = CriarDetalhe(Tabela, l.Fonte, QStringLiteral("Comissao_Id"));
    l.DS->setIdField(QStringLiteral("Id"));
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckNavigator, .Name = nome("nav" + t), .Buttons = kBotoes, .Into = &l.Navegador},
    };
    if (Secoes) {
        // May capture by reference because it is called only inside this function; the click
        // handler outlives the call, so that one copies this and acao.
        const auto botao = [&](const char* n, const char* texto, const char* dica, void (TFCadComissao::*acao)()) {
            linhas.push_back({.Kind = ckButton,
                              .Name = nome(n + t),
                              .Caption = texto,
                              .Hint = dica,
                              .Width = 10,
                              .Stretch = 0,
                              .Beside = true,
                              .OnChange = [this, acao](QObject*) { (this->*acao)(); }});
        };
        botao("btnUF", "UF", "Adicionar seccionamentos ", &TFCadComissao::AdicionarAgenciasPorUF);
        botao("btnGrupo", "Grupo", nullptr, &TFCadComissao::AdicionarAgenciasGrupo);
        botao("btnLimpar", "Limpar", "Limpar seccionamentos ", &TFCadComissao::LimparAgencias);
    }
    linhas.push_back({.Kind = ckGrid, .Name = nome("grd" + t), .Into = &l.Grade});
    l.Pagina = MontarPagina(
        this, {.Name = nome("pag" + t), .Title = Titulo, .Subtitle = Subtitulo, .Source = l.Fonte, .Rows = linhas});
    return l;
}

void TFCadComissao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master has paPost alone because Preparar opens it itself. The lists add paOpen and
    // paClose, so code that touches a list has to allow for its being closed, as the Active()
    // tests below do.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TLista* l : {&Agencia, &Passagem, &Servico})
        FPageLinks->Add(l->Pagina, {l->DS}, {paOpen, paClose, paPost});
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

// A result of 0 or less is treated as no current rule, which the batch actions test before they
// ask the user anything.
int TFCadComissao::RegraAtual() const
{
    return FCiclo->RegraAtual();
}

void TFCadComissao::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

// Describes the master, prepares the life cycle and the lists, and opens the master last, so that
// fields and events are in place when the first data arrive.
void TFCadComissao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // The flags of the fields the user maintains. The joined company columns lack ffInsert and
    // ffModify, since only Empresa_Id belongs to the rule's own table. Confirmado lacks them too:
    // confirming is the life cycle's work, not an edit on this page.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Comissao",
        .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = Comissao.Empresa_Id"
                 " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Comissao.Empresa_Id",
        .Filter = "Comissao.Id IS NULL", .Order = "Comissao.Id"}, {
        {.FieldName = "Id", .Origin = "Comissao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Empresa_Id", .Origin = "Comissao.Empresa_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da empresa", .Flags = editado | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
         .Alignment = faCenter, .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // The typed code belongs to a joined table, so the handler is given Empresa_Id as
             // well, the column the rule really keeps; changing the code alone would leave the
             // rule on the former company.
             evento.EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                   QStringLiteral("Empresa_Nome"), QStringLiteral("Empresa_NomeUsual"), t);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Size = 150,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Pessoa.NomeUsual", .DataType = ftString, .Size = 150,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Comissao.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = editado},
        {.FieldName = "CalcularSobreTarifaOuTotal", .Origin = "Comissao.CalcularSobreTarifaOuTotal",
         .DataType = ftString, .Size = 10, .DisplayLabel = "Calcular a comissão sobre", .DefaultValue = "Tarifa",
         .Flags = editado},
        {.FieldName = "CalcularSobreSubstituicao", .Origin = "Comissao.CalcularSobreSubstituicao",
         .DataType = ftInteger, .DisplayLabel = "Calcular a comissão sobre substituições", .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "CalcularDeduzindoICMS", .Origin = "Comissao.CalcularDeduzindoICMS", .DataType = ftInteger,
         .DisplayLabel = "Calcular a comissão deduzindo o valor do ICMS", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Confirmado", .Origin = "Comissao.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "DataHoraRegistro", .Origin = "Comissao.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .DefaultValue = Variant(FAbertura), .Flags = editado | ffHide},
    });
    // clang-format on
    FCiclo->Preparar();
    PrepararListas();
    // The filter "Comissao.Id IS NULL" matches no stored rule, as Id is the key, so this opens an
    // empty set with its fields ready; navMestreLocalizarClick later filters by a real Id.
    dsMestre->Open();
}

// Builds the three lists' fields from shared pieces, then attaches the new-row values, the grid
// buttons and pick lists, and the save checks. It needs the datasets and grids CriarLista made.
void TFCadComissao::PrepararListas()
{
    using namespace cadComissao;
    // The handlers below capture this reference, which binds them to the object GetEvento returned
    // and not to the local name, so they can still run after this method ends.
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // Comissao_Id has ffInsert but not ffModify: a row gets its rule when it is created and is not
    // moved to another by an edit.
    const auto chaves = [](const char* id, const char* regra) {
        return std::vector<TKyMetaFieldDef>{{.FieldName = "Id",
                                             .Origin = id,
                                             .DataType = ftInteger,
                                             .DisplayLabel = "Ident.",
                                             .Flags = ffKey | ffReadOnly | ffHide},
                                            {.FieldName = "Comissao_Id",
                                             .Origin = regra,
                                             .DataType = ftInteger,
                                             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory}};
    };
    // Both lists use the same field names, so the dataset is passed in for the handler to find the
    // fields of its own list. It is captured as a pointer copy, because the parameter is gone when
    // the user types.
    const auto periodo = [&evento](TKyZDataSet* ds, const char* origem, int largura) {
        return std::vector<TKyMetaFieldDef>{
            {.FieldName = "PeriodoSazonal_Id",
             .Origin = origem,
             .DataType = ftInteger,
             .DisplayLabel = "Período",
             .DisplayWidth = 7,
             .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText =
                 [ds, &evento](Field&, const QString& t) {
                     // Only confirmed periods may be typed.
                     evento.LookupSetText(ds->FieldByName(QStringLiteral("PeriodoSazonal_Id")),
                                          ds->FieldByName(QStringLiteral("PeriodoSazonal_Descricao")),
                                          QStringLiteral("Id"), QStringLiteral("Descricao"),
                                          QStringLiteral("PeriodoSazonal"), QStringLiteral("Confirmado = 1"), t,
                                          QStringLiteral("Período sazonal não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "PeriodoSazonal_Descricao",
             .Origin = "PeriodoSazonal.Descricao",
             .DataType = ftString,
             .Size = 100,
             .DisplayLabel = "Descrição",
             .DisplayWidth = largura,
             .Flags = ffReadOnly}};
    };
    // The lists differ in the starting Tipo: "Porcentagem" for tickets, "Valor" for services.
    // Valor starts at 0, which VerificarValorComissao refuses at the save, so the user has to
    // enter an amount. The format shows two to four decimals: 12.5 with two, 0.1234 in full.
    const auto valor = [&](const char* origem, const char* tipoOrigem, const char* tipoPadrao) {
        return std::vector<TKyMetaFieldDef>{{.FieldName = "Tipo",
                                             .Origin = tipoOrigem,
                                             .DataType = ftString,
                                             .Size = 15,
                                             .DisplayLabel = "Tipo",
                                             .DisplayWidth = 14,
                                             .DefaultValue = tipoPadrao,
                                             .Flags = editado,
                                             .OnSetText = TipoValorSetText},
                                            {.FieldName = "Valor",
                                             .Origin = origem,
                                             .DataType = ftCurrency,
                                             .DisplayFormat = "#,##0.00##",
                                             .DisplayLabel = "Valor",
                                             .DisplayWidth = 10,
                                             .DefaultValue = 0,
                                             .Flags = editado}};
    };
    // Differs from Juntar only in case and in its second parameter: a vector, which is what
    // chaves, periodo and valor return and an initializer_list parameter would not accept.
    auto juntar = [](std::vector<TKyMetaFieldDef> a, const std::vector<TKyMetaFieldDef>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Sets table, joins and order with an empty field list first, then adds the fields one by one
    // in the vector's order.
    const auto descrever = [](TLista& l, TKyMetadataDef def, const std::vector<TKyMetaFieldDef>& campos) {
        l.DS->Metadata().Describe(def, {});
        for (const TKyMetaFieldDef& c : campos)
            l.DS->Metadata().AddFields({c});
    };
    // clang-format off
    descrever(Agencia, {.TableName = "ComissaoSeccionamento",
                        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = ComissaoSeccionamento.Seccionamento_Id",
                        .Order = "ComissaoSeccionamento.Id"},
        Juntar(chaves("ComissaoSeccionamento.Id", "ComissaoSeccionamento.Comissao_Id"), {
            {.FieldName = "Seccionamento_Id", .Origin = "ComissaoSeccionamento.Seccionamento_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHistory | ffHide | ffRequired},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Agência", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.SeccionamentoAgenciaSetText(*Agencia.DS, QStringLiteral("Seccionamento_Id"),
                                                    QStringLiteral("Seccionamento_Codigo"),
                                                    QStringLiteral("Seccionamento_Nome"), t, false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 80, .Flags = ffReadOnly},
        }));
    descrever(Passagem, {.TableName = "ComissaoPassagem",
                         .Joins = "LEFT JOIN PeriodoSazonal ON PeriodoSazonal.Id = ComissaoPassagem.PeriodoSazonal_Id"
                                  " LEFT JOIN TipoBilhete ON TipoBilhete.Id = ComissaoPassagem.TipoBilhete_Id",
                         .Order = "ComissaoPassagem.Id"},
        juntar(juntar(juntar(chaves("ComissaoPassagem.Id", "ComissaoPassagem.Comissao_Id"),
                             periodo(Passagem.DS, "ComissaoPassagem.PeriodoSazonal_Id", 26)), {
            {.FieldName = "TipoBilhete_Id", .Origin = "ComissaoPassagem.TipoBilhete_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHistory | ffHide | ffRequired},
            {.FieldName = "TipoBilhete_Codigo", .Origin = "TipoBilhete.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Bilhete", .DisplayWidth = 7, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.TipoBilheteSetText(*Passagem.DS, QStringLiteral("TipoBilhete_Id"),
                                           QStringLiteral("TipoBilhete_Codigo"), QStringLiteral("TipoBilhete_Descricao"),
                                           t);
             }},
            {.FieldName = "TipoBilhete_Descricao", .Origin = "TipoBilhete.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 22, .Flags = ffReadOnly}}),
            juntar(valor("ComissaoPassagem.Valor", "ComissaoPassagem.Tipo", "Porcentagem"), {
            {.FieldName = "DataHoraRegistro", .Origin = "ComissaoPassagem.DataHoraRegistro", .DataType = ftDateTime,
             .DisplayLabel = "Data e hora de registro", .Flags = editado | ffHide}})));
    // Servico is kept as text in the row itself, so it needs no join or id; ServicoSetText limits
    // it to two words, and the default "Embarque" is one of them.
    descrever(Servico, {.TableName = "ComissaoServico",
                        .Joins = "LEFT JOIN PeriodoSazonal ON PeriodoSazonal.Id = ComissaoServico.PeriodoSazonal_Id",
                        .Order = "ComissaoServico.Id"},
        juntar(juntar(juntar(chaves("ComissaoServico.Id", "ComissaoServico.Comissao_Id"),
                             periodo(Servico.DS, "ComissaoServico.PeriodoSazonal_Id", 42)), {
            {.FieldName = "Servico", .Origin = "ComissaoServico.Servico", .DataType = ftString, .Size = 15,
             .DisplayLabel = "Serviço", .DisplayWidth = 14, .DefaultValue = "Embarque", .Flags = editado,
             .OnSetText = ServicoSetText}}),
            juntar(valor("ComissaoServico.Valor", "ComissaoServico.Tipo", "Valor"), {
            {.FieldName = "DataHoraRegistro", .Origin = "ComissaoServico.DataHoraRegistro", .DataType = ftDateTime,
             .Flags = editado | ffHide}})));
    // clang-format on
    for (TLista* l : {&Passagem, &Servico})
        FEventosComissao.Ligar(l->DS->OnNewRecord, [this, l](DataSet&) {
            // The column is hidden and required, so the user could not supply it and it is filled
            // here. The agency list has no such column and is left out of the loop.
            l->DS->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FAbertura));
        });
    // The ellipsis button leads to grdEditButtonClick, which tells columns apart by field name, so
    // a column given a button here needs a branch there.
    FEventosComissao.Ligar(Agencia.DS->AfterOpen, [this](DataSet&) {
        Agencia.Grade->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    });
    FEventosComissao.Ligar(Passagem.DS->AfterOpen, [this](DataSet&) {
        Passagem.Grade->SetButtonStyle(QStringLiteral("PeriodoSazonal_Id"), cbsEllipsis);
        Passagem.Grade->SetButtonStyle(QStringLiteral("TipoBilhete_Codigo"), cbsEllipsis);
        // The words must be ones TipoValorSetText accepts, or a picked value would be refused. The
        // list's default comes first: "Porcentagem" here, "Valor" for services.
        Passagem.Grade->SetPickList(QStringLiteral("Tipo"), {QStringLiteral("Porcentagem"), QStringLiteral("Valor")});
    });
    FEventosComissao.Ligar(Servico.DS->AfterOpen, [this](DataSet&) {
        Servico.Grade->SetButtonStyle(QStringLiteral("PeriodoSazonal_Id"), cbsEllipsis);
        Servico.Grade->SetPickList(QStringLiteral("Servico"),
                                   {QStringLiteral("Embarque"), QStringLiteral("Desembarque")});
        Servico.Grade->SetPickList(QStringLiteral("Tipo"), {QStringLiteral("Valor"), QStringLiteral("Porcentagem")});
    });

    // Every list under the freeze; the duplicates read inside the row's write, under the rule's lock,
    // and a unique key another workstation took first says the same.
    const auto id = [](TKyZDataSet& ds) {
        // A row being inserted has no Id yet; with 0 the duplicate query compares it against the
        // rule's stored rows.
        return ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName(QStringLiteral("Id")).AsInteger();
    };
    // The handlers keep l and u by reference after this method ends. That works because l is a
    // member of the form and u a function-local static of RegrasComissao; a local object passed
    // here would leave them dangling.
    const auto ligar = [this, id](TLista& l, const TUnicidadeComissao& u, bool comValor) {
        FCiclo->LigarLista(l.DS, [this, &l, &u, id, comValor] {
            QList<Variant> valores;
            // Collected in the order of u.Colunas, since VerificarDuplicacaoComissao pairs values
            // and columns by position: for services, 0 is PeriodoSazonal_Id and 1 is Servico.
            for (const QString& c : u.Colunas)
                valores << l.DS->FieldByName(c).Value();
            // Reads on the list's own connection, the one its row is written on. Duplicates come
            // before the amount, so a row that fails both is reported as a duplication.
            VerificarDuplicacaoComissao(*l.DS->Connection(), u, RegraAtual(), id(*l.DS), valores);
            if (comValor)
                VerificarValorComissao(l.DS->FieldByName(QStringLiteral("Valor")));
        });
        l.DS->OnUpdateError = [&u](DataSet&, TUpdateKind, const ESqlError& e) {
            // RaiseDuplicacaoComissao does not return, so a duplicate key leaves here as that
            // error; for other codes this handler does nothing.
            if (e.ErrorCode() == ErrorDuplicateKey)
                RaiseDuplicacaoComissao(u);
        };
    };
    // The agency list has no Valor field, so false keeps the check from looking one up.
    ligar(Agencia, UnicidadeAgencia(), false);
    ligar(Passagem, UnicidadePassagem(), true);
    ligar(Servico, UnicidadeServico(), true);
}

void TFCadComissao::navMestreLocalizarClick()
{
    TComissao c;
    // A search that returns nothing leaves the form on its current rule. For Id 12 the filter is
    // "Comissao.Id = 12"; the number comes from an int, so it needs no quoting.
    if (GetBusca().Comissao(c))
        Filtrar(dsMestre, QStringLiteral("Comissao.Id = ") + QString::number(c.Id));
}

void TFCadComissao::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, true))
        return;
    // Id, code and names are filled together; Empresa_Id alone would leave the other boxes showing
    // the former company.
    PreencherDaBusca(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                                 {"Empresa_Codigo", Variant(e.Codigo)},
                                 {"Empresa_Nome", Variant(e.Nome)},
                                 {"Empresa_NomeUsual", Variant(e.NomeUsual)}});
}

void TFCadComissao::grdEditButtonClick(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    // Compared by address, so L must be the member itself and not a copy; the constructor passes
    // it that way.
    if (&L == &Agencia) {
        TSeccionamento s;
        // BuscaNaColuna stands first in the condition, so the search dialog opens only after it
        // has accepted the column.
        if (BuscaNaColuna(*L.Grade, "Seccionamento_Codigo") && GetBusca().SeccionamentoAgencia(s, false))
            PreencherDaBusca(ds, {{"Seccionamento_Id", Variant(s.Id)},
                                  {"Seccionamento_Codigo", Variant(s.Codigo)},
                                  {"Seccionamento_Nome", Variant(s.Nome)}});
    } else if (BuscaNaColuna(*L.Grade, "PeriodoSazonal_Id")) {
        TPeriodoSazonal p;
        if (GetBusca().PeriodoSazonal(p, QString()))
            PreencherDaBusca(
                ds, {{"PeriodoSazonal_Id", Variant(p.Id)}, {"PeriodoSazonal_Descricao", Variant(p.Descricao)}});
    } else if (BuscaNaColuna(*L.Grade, "TipoBilhete_Codigo")) {
        // Only the ticket list has this column. In the service list just the period has a button;
        // Servico and Tipo use pick lists.
        TTipoBilhete t;
        if (GetBusca().TipoBilhete(t))
            PreencherDaBusca(ds, {{"TipoBilhete_Id", Variant(t.Id)},
                                  {"TipoBilhete_Codigo", Variant(t.Codigo)},
                                  {"TipoBilhete_Descricao", Variant(t.Descricao)}});
    }
}

// The rows are added over the connection, past the list's dataset, so Agencia.DS has to be
// reloaded to show them. An error in the addition skips the reload and goes on to the caller.
void TFCadComissao::adicionarPorFiltro(const TFiltroSeccionamentos& Filtro)
{
    // Comes before the batch so that a row still being edited in the list is dealt with before
    // others are written and the list is reloaded.
    VerificarSalvar({Agencia.DS});
    {
        // The inner block destroys the wait dialog before the reload, and also when the addition
        // throws.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
        AdicionarAgenciasComissao(*dsMestre->Connection(), RegraAtual(), Filtro);
    }
    if (Agencia.DS->Active()) {
        Agencia.DS->RefreshAll();
        Agencia.DS->First();
    }
}

void TFCadComissao::AdicionarAgenciasPorUF()
{
    TUF uf;
    // The rule is tested first, so without one the state search does not open; a search without a
    // choice adds nothing.
    if (RegraAtual() <= 0 || !GetBusca().UF(uf))
        return;
    adicionarPorFiltro(TFiltroSeccionamentos::DaUF(uf.Sigla));
}

void TFCadComissao::AdicionarAgenciasGrupo()
{
    if (RegraAtual() <= 0)
        return;
    const int tipo = DM->Verificar_TipoGrupoSeccionamento();
    // 0 adds by poles and 1 by section group; any other value leaves the list as it is. ceem is
    // declared only because the call takes it; its content is not used here.
    if (tipo == 0) {
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (polos.isEmpty())
            return;
        adicionarPorFiltro(TFiltroSeccionamentos::DosPolos(polos));
    } else if (tipo == 1) {
        TGrupoSeccionamento g;
        if (GetBusca().GrupoSeccionamento(g))
            adicionarPorFiltro(TFiltroSeccionamentos::DoGrupo(g.Id));
    }
}

// The question is asked only when a rule is current and its open list has rows. The transaction
// starts after the answer, so it is not held open while the user decides.
void TFCadComissao::LimparAgencias()
{
    if (RegraAtual() <= 0 || !Agencia.DS->Active() || Agencia.DS->IsEmpty()
        || !ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Each row's delete runs the freeze and leaves its audit rows; all of them one transaction.
    SqlTransaction tx(*dsMestre->Connection());
    try {
        // Deletes through the dataset, so a refusal of one row throws and the rollback below also
        // undoes the rows deleted before it.
        ExcluirTudo({Agencia.DS});
        tx.commit();
    } catch (...) {
        tx.rollback();
        // The dataset may already have dropped rows that the rollback restored in the database, so
        // it is read again before the error goes on to the caller.
        if (Agencia.DS->Active())
            Agencia.DS->ReOpen();
        throw;
    }
}

TFCadComissao* ExibirCadComissao()
{
    return ShowForm<TFCadComissao>(nullptr);
}
