/*
 * Maintains the small tables behind BP-e issuing: ticket types, the centralising CNPJ of each
 * state and company, the ANTT and BP-e service types, and the values that make up the ICMS base
 * per state. The screens share one life cycle: the constructor sets titles and grid buttons,
 * FormCreate runs the base and then Preparar, and Preparar describes the columns and opens the
 * dataset. Ids of related records can be typed, which runs a look-up, or picked from a search
 * behind the ellipsis button; both fill the id and its descriptive columns together. The two
 * service type screens are one class given a different table and label.
 */
#include "uCadTabelasFiscais.h"

#include "EventosFiscais.h"
#include "KyDBGrid.h"
#include "KyMemoDlg.h"
#include "uBusca.h"
#include "KyStrUtils.h"
#include "uEvento.h"

#include <functional>

namespace tabelasFiscais {

// Marks the columns stored in the screen's own table: written on insert and edit and kept in the
// history. Joined description columns go without it and are read-only.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

// Finds a legal entity by its id and gives its name and CNPJ. The aliases in the SELECT must match
// the names in the list below it, and these must match the fields that Preparar of the
// centralising CNPJ screen passes after the id.
const TEntradaEvento& pessoaJuridicaPorId()
{
    // Static because the column setters keep a reference to the entry and use it long after the
    // description was made. The inner join means that a legal entity without its Pessoa row is
    // reported as not registered.
    static const TEntradaEvento e = EventoPorId(
        "PessoaJuridicaCentralizador",
        "SELECT Pessoa.Nome AS PessoaJuridica_Nome, PessoaJuridica.CNPJ AS PessoaJuridica_CNPJ FROM PessoaJuridica"
        " JOIN Pessoa ON Pessoa.Id = PessoaJuridica.Pessoa_Id WHERE PessoaJuridica.Id = :Id",
        {QStringLiteral("PessoaJuridica_Nome"), QStringLiteral("PessoaJuridica_CNPJ")},
        "Pessoa jurídica não cadastrada ou indisponível: %d");
    return e;
}

// Finds a company by its id and gives "code - usual name" as one text, built the same way as the
// Empresa_Descricao column of the centralising CNPJ screen, so the row reads alike before and
// after it is fetched again.
const TEntradaEvento& empresaPorId()
{
    // IFNULL is needed because CONCAT yields null as soon as one part is null; without it a
    // company with no usual name would lose its code from the description as well.
    static const TEntradaEvento e = EventoPorId(
        "EmpresaCentralizador",
        "SELECT CONCAT(PessoaEmpresa.Codigo, ' - ', IFNULL(Pessoa.NomeUsual, '')) AS Empresa_Descricao"
        " FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Id = :Id",
        {QStringLiteral("Empresa_Descricao")}, "Empresa não cadastrada ou indisponível: %d");
    return e;
}

// A 0/1 flag shown as a check box and typed as "Sim" or "Não".
TKyMetaFieldDef simNao(TKyMetaFieldDef d)
{
    // The letters cover "Sim" and "Não" in both cases, with and without the tilde. The definition
    // comes in by value and goes back changed, so the call can stand directly inside a list of
    // columns.
    d.ValidChars = "SIMsimNAOnaoÃã";
    // Both handlers are bound to the address of the shared event object and run whenever the
    // column is shown or typed in, so that object has to outlive the datasets.
    d.OnGetText = std::bind_front(&TEvento::BooleanFieldsGetText, &GetEvento());
    d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento());
    return d;
}

// clang-format off
const char* const kCST[] = {
    "00 - Tributada integralmente ",
    "10 - Tributada e com cobrança do ICMS por substituição tributária ",
    "20 - Com redução de base de cálculo ",
    "30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária ",
    "40 - Isenta ",
    "41 - Não tributada ",
    "50 - Suspensão ",
    "51 - Deferimento ",
    "60 - ICMS cobrado anteriormente por substituição tributária ",
    "70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária ",
};
// The code is the text's first two characters, not its position: the list jumps from 13 to 99. It
// is there to be read in the information window, so take no code from an index.
const char* const kDescontos[] = {
    "01 - Tarifa promocional ", "02 - Idoso ", "03 - Criança ", "04 - Deficiente ", "05 - Estudante ",
    "06 - Animal Doméstico ", "07 - Acordo Coletivo ", "08 - Profissional em Deslocamento ",
    "09 - Profissional da Empresa ", "10 - Jovem ", "11 - Idoso 50% ", "12 - Acompanhante PCD ",
    "13 - Pessoa Obesa ", "99 - Outros ",
};
// Here too the number skips, from 5 to 9, so the sixth entry is operation 9.
const char* const kOperacoes[] = {
    "1 - Operação presencial não embarcado ",
    "2 - Operação não presencial, pela Internet ",
    "3 - Operação não presencial, Teleatendimento ",
    "4 - BP-e em operação com entrega a domicílio ",
    "5 - Operação presencial embarcada ",
    "9 - Operação não presencial, outros ",
};
// clang-format on

} // namespace tabelasFiscais

// ---- Ticket types

TFCadTipoBilhete::TFCadTipoBilhete(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTipoBilhete"));
    setWindowTitle(QStringLiteral("Tipos de passagens"));
    resize(900, 460);
    pagMestre->setTitle(QStringLiteral("Tipos de passagens"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de tipos de passagens."));
    // Names the column to be drawn as a check box, with 1 as its checked and 0 as its unchecked
    // value. The same column goes through simNao in Preparar, which handles it as text.
    Grid->setBooleanFields({QStringLiteral("Intransferivel=1,0")});
    // An extra button beside the navigator's own ones; it shows the code lists that help to fill
    // in the BP-e columns of this table.
    navMestreInformativo = navMestre->AddButton(QStringLiteral("navMestreInformativo"), QStringLiteral("Informativo"));
    navMestreInformativo->OnClick = [this](QObject*) { navMestreInformativoClick(); };
}

// The base must be set up before Preparar uses the dataset. The other screens here follow the same
// order.
void TFCadTipoBilhete::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// Describes the ticket type columns and opens the table in id order. Code and description are
// required, while the BP-e columns may stay empty. Intransferivel defaults to 1, so a new type
// starts as non-transferable unless the user changes it.
void TFCadTipoBilhete::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "TipoBilhete", .Order = "TipoBilhete.Id"}, {
        {.FieldName = "Id", .Origin = "TipoBilhete.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Codigo", .Origin = "TipoBilhete.Codigo", .DataType = ftString, .Size = 2,
         .DisplayLabel = "Código", .DisplayWidth = 2, .Flags = tabelasFiscais::kGravado | ffRequired},
        {.FieldName = "Descricao", .Origin = "TipoBilhete.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 20, .Flags = tabelasFiscais::kGravado | ffRequired},
        {.FieldName = "CSTBPe", .Origin = "TipoBilhete.CSTBPe", .DataType = ftString, .Size = 2,
         .DisplayLabel = "CST - BP-e", .DisplayWidth = 2, .Flags = tabelasFiscais::kGravado},
        {.FieldName = "TipoDescontoBPe", .Origin = "TipoBilhete.TipoDescontoBPe", .DataType = ftString, .Size = 2,
         .DisplayLabel = "Tipo desconto - BP-e", .DisplayWidth = 2, .Flags = tabelasFiscais::kGravado},
        {.FieldName = "DescricaoDescontoBPe", .Origin = "TipoBilhete.DescricaoDescontoBPe", .DataType = ftString,
         .Size = 100, .DisplayLabel = "Descrição desconto - BP-e", .DisplayWidth = 25, .Flags = tabelasFiscais::kGravado},
        {.FieldName = "TipoOperacaoBPe", .Origin = "TipoBilhete.TipoOperacaoBPe", .DataType = ftString, .Size = 2,
         .DisplayLabel = "Tipo operação - BP-e", .Flags = tabelasFiscais::kGravado},
        tabelasFiscais::simNao({.FieldName = "Intransferivel", .Origin = "TipoBilhete.Intransferivel", .DataType = ftSmallint,
                .Alignment = faCenter, .DisplayLabel = "Intransferível?", .DisplayWidth = 14, .DefaultValue = 1,
                .Flags = tabelasFiscais::kGravado}),
    });
    // clang-format on
    dsMestre->Open();
}

// Builds the help text from the three code lists, each under its own title, with a separator line
// before the second and the third. A code added to one of the lists shows up here without further
// change.
QString TextoInformativoBPe()
{
    QStringList linhas;
    // A line of 80 equal signs; this QString constructor takes the count first and the character
    // second.
    const QString separador(80, QLatin1Char('='));
    linhas << QStringLiteral("CST do BPe ");
    // The lists are plain char texts with accented letters, so they are decoded as UTF-8; reading
    // them as Latin-1 would garble words such as "redução".
    for (const char* i : tabelasFiscais::kCST)
        linhas << QString::fromUtf8(i);
    linhas << separador << QStringLiteral("Tipos de descontos e beneficios do BPe ");
    for (const char* i : tabelasFiscais::kDescontos)
        linhas << QString::fromUtf8(i);
    linhas << separador << QStringLiteral("Tipo de operação do BPe ");
    for (const char* i : tabelasFiscais::kOperacoes)
        linhas << QString::fromUtf8(i);
    return linhas.join(QStringLiteral("\r\n"));
}

// Shows the help text in a read-only window. The result of Execute is ignored because there is
// nothing to take back from it, and the ticket type being edited is not touched.
void TFCadTipoBilhete::navMestreInformativoClick()
{
    TKyMemoDlg dlg;
    dlg.setTitle(QStringLiteral("Informativo para o BPe"));
    dlg.setWidth(700);
    dlg.setHeight(480);
    dlg.setReadOnly(true);
    dlg.setScrollBars(ssVertical);
    dlg.setLines(TKyMemoDlg::TextToLines(TextoInformativoBPe()));
    dlg.Execute();
}

// ---- Centralising CNPJ

TFCadCNPJCentralizador::TFCadCNPJCentralizador(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadCNPJCentralizador"));
    setWindowTitle(QStringLiteral("CNPJ Centralizador"));
    resize(900, 460);
    pagMestre->setTitle(QStringLiteral("CNPJ Centralizador"));
    pagMestre->setSubtitle(QStringLiteral("Relacionamento das UFs e Empresas para emissão do BP-e."));
    // One handler serves the three id columns; GridEditButtonClick works out which of them was
    // pressed.
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
}

void TFCadCNPJCentralizador::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// Describes rows that tie a state, a legal entity and a company together, each by its id with a
// readable column beside it. The left joins keep a row visible even when one of the three is not
// filled in.
void TFCadCNPJCentralizador::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // Makes the setter for an id column: the typed text goes to the look-up, which fills the
    // listed fields, the id first and then the descriptions. The entry is captured by reference,
    // so it has to be a lasting object and not a temporary. The field list is captured by copy,
    // because the one written at the call is gone by the time the user types.
    const auto porIdDigitado = [this](const TEntradaEvento& e, QStringList campos) {
        return [this, &e, campos](Field&, const QString& texto) { ExecutarEvento(e, *dsMestre, campos, texto); };
    };
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "CNPJCentralizador",
         .Joins = "LEFT JOIN UF ON UF.Id = CNPJCentralizador.UF_Id"
                  " LEFT JOIN PessoaJuridica ON PessoaJuridica.Id = CNPJCentralizador.PessoaJuridica_Id"
                  " LEFT JOIN Pessoa Juridica ON Juridica.Id = PessoaJuridica.Pessoa_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Id = CNPJCentralizador.PessoaEmpresa_Id"
                  " LEFT JOIN Pessoa Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id",
         .Order = "CNPJCentralizador.UF_Id"},
        {
            {.FieldName = "Id", .Origin = "CNPJCentralizador.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
            {.FieldName = "UF_Id", .Origin = "CNPJCentralizador.UF_Id", .DataType = ftInteger,
             .DisplayLabel = "Id UF", .DisplayWidth = 8, .Flags = tabelasFiscais::kGravado,
             .OnSetText = porIdDigitado(EventoUFPorId(), {QStringLiteral("UF_Id"), QStringLiteral("UF_Descricao")})},
            {.FieldName = "UF_Descricao", .Origin = "CONCAT(UF.Sigla, ' - ', UF.Nome)", .DataType = ftString,
             .DisplayLabel = "UF", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "PessoaJuridica_Id", .Origin = "CNPJCentralizador.PessoaJuridica_Id", .DataType = ftInteger,
             .DisplayLabel = "Jurídica", .DisplayWidth = 8, .Flags = tabelasFiscais::kGravado,
             .OnSetText = porIdDigitado(tabelasFiscais::pessoaJuridicaPorId(),
                                        {QStringLiteral("PessoaJuridica_Id"), QStringLiteral("PessoaJuridica_Nome"),
                                         QStringLiteral("PessoaJuridica_CNPJ")})},
            {.FieldName = "PessoaJuridica_Nome", .Origin = "Juridica.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 50, .Flags = ffReadOnly},
            {.FieldName = "PessoaJuridica_CNPJ", .Origin = "PessoaJuridica.CNPJ", .DataType = ftString,
             .DisplayLabel = "CNPJ", .DisplayWidth = 18, .Flags = ffReadOnly},
            {.FieldName = "PessoaEmpresa_Id", .Origin = "CNPJCentralizador.PessoaEmpresa_Id", .DataType = ftInteger,
             .DisplayLabel = "Empresa", .DisplayWidth = 8, .Flags = tabelasFiscais::kGravado,
             .OnSetText = porIdDigitado(tabelasFiscais::empresaPorId(),
                                        {QStringLiteral("PessoaEmpresa_Id"), QStringLiteral("Empresa_Descricao")})},
            {.FieldName = "Empresa_Descricao",
             .Origin = "CONCAT(PessoaEmpresa.Codigo, ' - ', IFNULL(Empresa.NomeUsual, ''))", .DataType = ftString,
             .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) {
        // Puts the search button on the id columns after each opening. These are the same three
        // names that GridEditButtonClick tests, so a column added here needs a branch there, or
        // its button would do nothing.
        for (const char* c : {"UF_Id", "PessoaJuridica_Id", "PessoaEmpresa_Id"})
            Grid->SetButtonStyle(QLatin1String(c), cbsEllipsis);
    };
    // Opened last, since AfterOpen has to be assigned by then for the buttons to appear on this
    // first opening.
    dsMestre->Open();
}

// Runs the search that belongs to the pressed column and writes the id together with its
// descriptions. A search left without a choice changes nothing in the row, and so does a press in
// some other column.
void TFCadCNPJCentralizador::GridEditButtonClick()
{
    // The description is put together as "code - name", for example "SP - São Paulo", just as the
    // SQL of UF_Descricao does, so the text does not change when the row is read again.
    if (BuscaNaColuna(*Grid, "UF_Id")) {
        TUF uf;
        if (GetBusca().UF(uf))
            PreencherDaBusca(*dsMestre,
                             {{"UF_Id", uf.Id}, {"UF_Descricao", uf.Sigla + QStringLiteral(" - ") + uf.Nome}});
    } else if (BuscaNaColuna(*Grid, "PessoaJuridica_Id")) {
        // The name and CNPJ are copied along with the id because they come from joins and would
        // otherwise keep showing the previous entity until the row was read again.
        TPessoaJuridica p;
        if (GetBusca().PessoaJuridica(p))
            PreencherDaBusca(
                *dsMestre,
                {{"PessoaJuridica_Id", p.Id}, {"PessoaJuridica_Nome", p.Nome}, {"PessoaJuridica_CNPJ", p.CNPJ}});
    } else if (BuscaNaColuna(*Grid, "PessoaEmpresa_Id")) {
        // The company search gives the company row's id as Pessoa_Id.
        TEmpresa e;
        if (GetBusca().Empresa(e, false))
            PreencherDaBusca(*dsMestre, {{"PessoaEmpresa_Id", e.Pessoa_Id},
                                         {"Empresa_Descricao", e.Codigo + QStringLiteral(" - ") + e.NomeUsual}});
    }
}

// ---- Service types

TFCadTipoServico::TFCadTipoServico(const char* Tabela, const char* Sigla, QWidget* AOwner)
    : TFBaseAssDBGrid(AOwner), FTabela(Tabela), FSigla(Sigla)
{
    // Table and label are kept in the object as well as used here, because Preparar runs later,
    // from FormCreate, and builds its column names from them. The object name is left to the
    // derived classes, which are what tells the two screens apart.
    const QString sigla = QString::fromUtf8(Sigla);
    setWindowTitle(QStringLiteral("Cadastro de tipos de serviço ") + sigla);
    resize(620, 420);
    pagMestre->setTitle(QStringLiteral("Tipos de serviço ") + sigla);
}

void TFCadTipoServico::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// One description serves both tables, which must therefore have the same Id, Codigo and Descricao
// columns. The table name goes into the SQL origins and the label into the captions; for the
// second screen these are "TipoServicoBPe.Codigo" and "Categoria BP-e".
void TFCadTipoServico::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // The description copies the texts it is given.
    const QString tabela = QString::fromLatin1(FTabela);
    const QString sigla = QString::fromUtf8(FSigla);
    // Describe is handed bare pointers into these byte arrays, so they are named locals that stay
    // alive until it returns. They must not be changed or go out of scope between here and that
    // call.
    const QByteArray id = (tabela + QStringLiteral(".Id")).toUtf8();
    const QByteArray codigo = (tabela + QStringLiteral(".Codigo")).toUtf8();
    const QByteArray descricao = (tabela + QStringLiteral(".Descricao")).toUtf8();
    const QByteArray rotuloCodigo = (QStringLiteral("Categoria ") + sigla).toUtf8();
    const QByteArray rotuloDescricao = (QStringLiteral("Descrição da categoria ") + sigla).toUtf8();
    dsMestre->Metadata().Describe({.TableName = FTabela, .Order = id.constData()},
                                  {
                                      {.FieldName = "Id",
                                       .Origin = id.constData(),
                                       .DataType = ftInteger,
                                       .DisplayLabel = "Id",
                                       .DisplayWidth = 10,
                                       .Flags = ffKey | ffReadOnly},
                                      {.FieldName = "Codigo",
                                       .Origin = codigo.constData(),
                                       .DataType = ftString,
                                       .Size = 10,
                                       .DisplayLabel = rotuloCodigo.constData(),
                                       .DisplayWidth = 10,
                                       .Flags = tabelasFiscais::kGravado | ffRequired},
                                      {.FieldName = "Descricao",
                                       .Origin = descricao.constData(),
                                       .DataType = ftString,
                                       .Size = 100,
                                       .DisplayLabel = rotuloDescricao.constData(),
                                       .DisplayWidth = 40,
                                       .Flags = tabelasFiscais::kGravado | ffRequired},
                                  });
    dsMestre->Open();
}

// Ties the shared service type screen to the ANTT table. It sets its own object name, which the
// base class does not do, so that it can be told from the BP-e one.
TFCadTipoServicoANTT::TFCadTipoServicoANTT(QWidget* AOwner) : TFCadTipoServico("TipoServicoANTT", "ANTT", AOwner)
{
    setObjectName(QStringLiteral("FCadTipoServicoANTT"));
}

// The table name and the label differ on purpose: "TipoServicoBPe" has to be a valid name in SQL,
// while "BP-e" with its hyphen appears in titles and captions.
TFCadTipoServicoBPe::TFCadTipoServicoBPe(QWidget* AOwner) : TFCadTipoServico("TipoServicoBPe", "BP-e", AOwner)
{
    setObjectName(QStringLiteral("FCadTipoServicoBPe"));
}

// ---- ICMS base per state

TFormUFBaseICMS::TFormUFBaseICMS(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FormUFBaseICMS"));
    setWindowTitle(QStringLiteral("UF Base cálculo ICMS"));
    resize(640, 420);
    pagMestre->setTitle(QStringLiteral("UF - Base de cálculo"));
    pagMestre->setSubtitle(QStringLiteral("Informe a UF e os tipos de valores que compõem a base de cálculo do ICMS."));
    // The five values that can enter the ICMS base, each a check box storing 1 or 0. The names
    // must agree with the componente calls in Preparar; a new component needs an entry in both
    // places.
    Grid->setBooleanFields({QStringLiteral("eTarifa=1,0"), QStringLiteral("eTaxaEmbarque=1,0"),
                            QStringLiteral("eSeguro=1,0"), QStringLiteral("ePedagio=1,0"),
                            QStringLiteral("eBalsa=1,0")});
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
}

void TFormUFBaseICMS::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// Describes one row per record of UFBaseICMS, sorted by the state's code rather than by its id,
// with the five component flags after the state's columns.
void TFormUFBaseICMS::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // Builds the definition of one component flag, so the five differ in name, origin and caption
    // only. The default is 0: a new row starts with nothing in the base, and the user ticks what
    // belongs there.
    const auto componente = [](const char* campo, const char* origem, const char* rotulo) {
        return tabelasFiscais::simNao({.FieldName = campo,
                                       .Origin = origem,
                                       .DataType = ftSmallint,
                                       .Alignment = faCenter,
                                       .DisplayLabel = rotulo,
                                       .DisplayWidth = 8,
                                       .DefaultValue = 0,
                                       .Flags = tabelasFiscais::kGravado | ffRequired});
    };
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "UFBaseICMS", .Joins = "LEFT JOIN UF ON UF.Id = UFBaseICMS.UF_Id", .Order = "UF.Sigla"},
        {
            {.FieldName = "Id", .Origin = "UFBaseICMS.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
            // The state is typed by its code, or by its id as the column shows it.
            {.FieldName = "UF_Id", .Origin = "UFBaseICMS.UF_Id", .DataType = ftInteger, .DisplayLabel = "UF",
             .DisplayWidth = 6, .Flags = tabelasFiscais::kGravado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // Chooses the look-up by what was typed: "35" is nothing but digits and is
                     // searched as an id, while "SP" goes by code, and so does "S1", whose digits
                     // alone differ from the text. The test for empty comes first because an empty
                     // text also equals its own digits and would otherwise be searched as an id.
                     // Both branches fill the same id, code and name fields.
                     const QString t = texto.trimmed();
                     // The message takes the typed value as text (%s), since either a code or an
                     // id may end up in it.
                     const QString mensagem = QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s");
                     if (!t.isEmpty() && OnlyDigits(t) == t)
                         GetEvento().UFSetText_Id(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                                  QStringLiteral("UF_Nome"), QString(), t, QString(), mensagem);
                     else
                         GetEvento().UFSetText(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                               QStringLiteral("UF_Nome"), QString(), texto, QString(), mensagem);
                 }},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "Sigla",
             .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 25, .Flags = ffReadOnly},
            componente("eTarifa", "UFBaseICMS.eTarifa", "Tarifa"),
            componente("eTaxaEmbarque", "UFBaseICMS.eTaxaEmbarque", "Taxa Emb."),
            componente("eSeguro", "UFBaseICMS.eSeguro", "Seguro"),
            componente("ePedagio", "UFBaseICMS.ePedagio", "Pedágio"),
            componente("eBalsa", "UFBaseICMS.eBalsa", "Balsa"),
        });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { Grid->SetButtonStyle(QStringLiteral("UF_Id"), cbsEllipsis); };
    dsMestre->Open();
}

// The search counterpart of typing the state. It writes the same three fields, so the code and
// name shown always belong to the chosen id, and it leaves the row alone when nothing is picked.
void TFormUFBaseICMS::GridEditButtonClick()
{
    if (!BuscaNaColuna(*Grid, "UF_Id"))
        return;
    TUF uf;
    if (GetBusca().UF(uf))
        PreencherDaBusca(*dsMestre, {{"UF_Id", uf.Id}, {"UF_Sigla", uf.Sigla}, {"UF_Nome", uf.Nome}});
}

// ---- Openers

TFCadTipoBilhete* ExibirCadTipoBilhete()
{
    return ShowForm<TFCadTipoBilhete>(nullptr);
}

// This function's name is also written as text in the menu entry that the BP-e company screen adds
// in its constructor; rename both together.
TFCadCNPJCentralizador* ExibirCadCNPJCentralizador()
{
    return ShowForm<TFCadCNPJCentralizador>(nullptr);
}

TFCadTipoServicoANTT* ExibirCadTipoServicoANTT()
{
    return ShowForm<TFCadTipoServicoANTT>(nullptr);
}

TFCadTipoServicoBPe* ExibirCadTipoServicoBPe()
{
    return ShowForm<TFCadTipoServicoBPe>(nullptr);
}

TFormUFBaseICMS* ExibirFormUFBaseICMS()
{
    return ShowForm<TFormUFBaseICMS>(nullptr);
}
