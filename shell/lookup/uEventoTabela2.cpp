// The look-ups of lines, vehicles and vehicle types, seat maps, ticket types, fiscal, regulator
// and sales codes, requisitions and agency vouchers, users and profiles, audited entities,
// printing, packaging and the legacy code tables: entries of the same table, in the terms of
// TEntradaEvento. The typed key is always a parameter of the statement.

#include "uEventoComum.h"

#include "DataSet.h"
#include "Field.h"
#include "Formats.h"
#include "KyMessages.h"

namespace {

using V = TValorEvento;

// Decodes a narrow literal as UTF-8, so this source file has to stay in UTF-8: saved in another
// encoding, the accented messages and titles would come out garbled. It runs both for the
// constants built at start-up and for the entries built later.
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// One output of a look-up: the argument that names the receiving field, the column of the row it
// is read from, and the kind of value to write. The column must appear in the statement under
// exactly this name or alias, so renaming an alias in the SQL means changing it here too. A field
// is required unless the last argument says otherwise.
TCampoEvento coluna(const char* argumento, const char* nome, V valor, bool opcional = false)
{
    return {T(argumento), T(nome), valor, opcional};
}

// An output fed by the key rather than by the row. The column name stays empty because nothing is
// read for it, which is why a statement need not select the code it searches by. Integer keys use
// V::ChaveInteira instead, written out in place by the entries that need it.
TCampoEvento chave(const char* argumento, bool opcional = false)
{
    return {T(argumento), QString(), V::Chave, opcional};
}

// A field to be cleared. The list of cleared fields is separate from the list of written ones, and
// the two may differ: a field that is written but not listed for clearing keeps its earlier
// content.
TLimpezaEvento limpar(const char* argumento, bool opcional = false)
{
    return {T(argumento), opcional};
}

// Keeps the names in the order given. The builders that extend an entry insert at fixed positions
// in this list, so reordering the names of such an entry also moves the place where the extra one
// lands.
QStringList argumentos(std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (const char* n : nomes)
        r << T(n);
    return r;
}

// ---- Lines

// A line by its code, its description the names of its origin and destination; only lines of a
// company with a company code are found.
const QString SelectLinhaColunas =
    QStringLiteral("SELECT   Linha.Id, CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, '')) AS Descricao");
// The tail of the statement, joined to a column list that ends without FROM; the leading space
// separates the two. The left joins keep a line whose origin or destination is missing, and IFNULL
// in the column list then matters, because CONCAT with a NULL gives NULL: with no origin and
// destination Recife the description reads " x Recife".
const QString SelectLinhaOrigem = QStringLiteral(
    " FROM Linha LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id LEFT JOIN "
    "Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id JOIN   (SELECT Pessoa.Id, "
    "Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa    JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = "
    "Pessoa.Id)   AS Empresa ON Empresa.Id = Linha.Pessoa_Id WHERE Linha.Codigo = :Codigo");

// Builds both line look-ups. The flag does two things that belong together: it adds the company
// columns to the statement and installs the check that reads Empresa_Codigo from the row.
// Installing the check without the columns would make it ask for a field that the row does not
// have.
TEntradaEvento linha(const char* nome, bool comEmpresa)
{
    // The members are set by designated initialisers, which must follow the order in which
    // TEntradaEvento declares them; a member left out keeps its default. That holds for each entry
    // in this file, so a new member goes in at its declared place, not at the end.
    TEntradaEvento e{
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::Vazio,
        // Trimmed and zero-filled to 5, letters kept: 12a is 0012a.
        .Normalizar = [](const QString& t) { return StrZero(AparaTexto(t), 5); },
        .Sql =
            SelectLinhaColunas
            + (comEmpresa ? QStringLiteral(", Empresa.Codigo AS Empresa_Codigo, Empresa.NomeUsual AS Empresa_NomeUsual")
                          : QString())
            + SelectLinhaOrigem,
        .Limpar = {limpar("CampoId", true), limpar("CampoCodigo"), limpar("CampoDescricao", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), chave("CampoCodigo"),
                     coluna("CampoDescricao", "Descricao", V::Texto, true)},
        .MsgNaoCad = T("Linha não cadastrada ou indisponível: %s"),
    };
    // The check is a separate step on the row found, not a WHERE condition, so a line of another
    // company gets its own message instead of being reported as not registered. The lambda
    // captures nothing and can therefore outlive this function inside the entry.
    if (comEmpresa)
        e.Verificar = [](DataSet& row, const QString&, const TChamadaEvento& c) {
            // The company comes from the values of the call and is not one of the entry's declared
            // arguments; a caller of the company variant has to supply it under this name.
            const QString empresa = c.Valor(QStringLiteral("Empresa")).toString();
            // The codes are compared as text, character by character: a row with 1 and a caller
            // passing 001 do not match. The caller must pass the code in the form in which the
            // column reads as a string.
            if (row.FieldByName(QStringLiteral("Empresa_Codigo")).AsString() != empresa)
                RaiseErrorFmt(T("Operação não permitida!\rEsta linha não pertence a empresa %s"), {empresa});
        };
    return e;
}

// ---- Vehicles and vehicle types

const QString MsgVeiculo = T("Veículo não cadastrado ou indisponível: %s");
// Counts the seats of the vehicle's seat map. The subquery refers to the outer table as Veiculo,
// so it fits only statements that use that table under that name. A vehicle without a seat map
// gives 0 and not NULL, since the comparison with NULL matches no item and COUNT of no rows is 0.
const QString Poltronas = QStringLiteral(
    "(SELECT COUNT(*) FROM VizoPoltronaItem    WHERE VizoPoltrona_Id = Veiculo.VizoPoltrona_Id) AS Poltronas");

// The same code in several companies: the choice by plate, chassis year and company.
const TEscolhaEvento EscolhaVeiculo{
    .Colunas = {{QStringLiteral("Placa"), QStringLiteral("Placa"), 12},
                {QStringLiteral("AnoChassi"), QStringLiteral("Ano do chassi"), 10},
                {QStringLiteral("Empresa"), QStringLiteral("Empresa"), 20}},
    .OcultarId = true,
    .Largura = 400,
    .Altura = 300,
    .Titulo = T("Veículo"),
    .Mensagem = T("Escolha o veículo e confirme."),
};

// Searches by vehicle code alone, with no company condition, so one code can match several
// vehicles; that is why this entry carries EscolhaVeiculo. The columns offered there (Placa,
// AnoChassi, Empresa) are selected in both variants and must remain so. The company is
// left-joined, so a vehicle without one is still found, with an empty company name.
TEntradaEvento veiculoAntigo(const char* nome, bool idvix)
{
    // The three markers are filled in a single arg call: %1 with the optional IDVIX column, %2
    // with the seat count, %3 with the optional Terceirizado column. Without the flag, %1 and %3
    // become empty, and the commas travel inside the optional pieces so that the list stays valid
    // either way. The key is an integer but the message is shared with the text-keyed entries and
    // has %s, hence the request for the typed text as its argument.
    TEntradaEvento e{
        .Nome = T(nome),
        .Argumentos =
            argumentos({"CampoId", "CampoCodigo", "CampoPlaca", "CampoAnoChassi", "CampoPoltronas", "CampoEmpresa"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql =
            QStringLiteral("SELECT   Veiculo.Id,%1   Veiculo.Placa,   Veiculo.AnoChassi,   %2,   Empresa.NomeUsual AS "
                           "Empresa%3 FROM Veiculo LEFT JOIN Pessoa AS Empresa ON Empresa.Id = "
                           "Veiculo.Pessoa_Id_Empresa WHERE Veiculo.Codigo = :Codigo")
                .arg(idvix ? QStringLiteral("   Veiculo.IDVIX,") : QString(), Poltronas,
                     idvix ? QStringLiteral(",   Veiculo.Terceirizado") : QString()),
        .Limpar = {limpar("CampoId"), limpar("CampoCodigo"), limpar("CampoPlaca"), limpar("CampoAnoChassi"),
                   limpar("CampoPoltronas"), limpar("CampoEmpresa", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro),
                     {T("CampoCodigo"), QString(), V::ChaveInteira},
                     coluna("CampoPlaca", "Placa", V::Texto),
                     coluna("CampoAnoChassi", "AnoChassi", V::Inteiro),
                     coluna("CampoPoltronas", "Poltronas", V::Inteiro),
                     coluna("CampoEmpresa", "Empresa", V::Texto, true)},
        .MsgNaoCad = MsgVeiculo,
        .ArgumentoMensagem = TMensagemEvento::TextoDigitado,
        .Escolha = EscolhaVeiculo,
    };
    // The extra columns are already in the statement at this point; this block adds the matching
    // arguments, clears and writes. The three lists have to be extended together, otherwise a
    // field would be written without being declared, or would keep a stale value after a clear.
    if (idvix) {
        // Index 1 is the place right after CampoId, so the arguments become CampoId, CampoIDVIX,
        // CampoCodigo and so on, with CampoTerceirizado last. The inserts at begin() + 1 below
        // keep the same order in the other two lists.
        e.Argumentos.insert(1, T("CampoIDVIX"));
        e.Argumentos << T("CampoTerceirizado");
        e.Limpar.insert(e.Limpar.begin() + 1, limpar("CampoIDVIX"));
        e.Limpar.push_back(limpar("CampoTerceirizado"));
        // Neither this field nor CampoTerceirizado is marked optional, unlike CampoEmpresa, so a
        // caller of this variant is expected to provide both.
        e.Escrever.insert(e.Escrever.begin() + 1, coluna("CampoIDVIX", "IDVIX", V::Inteiro));
        e.Escrever.push_back(coluna("CampoTerceirizado", "Terceirizado", V::Inteiro));
    }
    return e;
}

// The statement does not select the Id: the field receives the integer key itself. The message
// formats that key with %d, as do the other entries whose message takes an integer key; changing
// the key to text would require changing the message to %s.
TEntradaEvento tipoVeiculo()
{
    return {
        .Nome = T("TipoVeiculo"),
        .Argumentos = argumentos({"CampoId", "CampoDescricao", "CampoCategoria"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT Descricao_Empresa, CategoriaZVD FROM TipoVeiculo\nWHERE Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao", true), limpar("CampoCategoria", true)},
        .Escrever = {{T("CampoId"), QString(), V::ChaveInteira},
                     coluna("CampoDescricao", "Descricao_Empresa", V::Texto, true),
                     coluna("CampoCategoria", "CategoriaZVD", V::Texto, true)},
        .MsgNaoCad = T("Tipo de veículo não cadastrado ou indisponível: %d"),
    };
}

// Shared by two look-ups whose statements differ in the description column and in the placeholder
// of the key. The descricao argument must name a column that the statement returns, and parametro
// must be the placeholder that stands for the category, without its colon; nothing here checks
// that they agree with the SQL.
TEntradaEvento categoria(const char* nome, const QString& sql, const char* descricao, const char* parametro)
{
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::EmBranco,
        .Normalizar = ZerosEsquerda(2),
        .Sql = sql,
        .Parametro = T(parametro),
        .Limpar = {limpar("CampoCodigo"), limpar("CampoDescricao", true)},
        .Escrever = {chave("CampoCodigo"), coluna("CampoDescricao", descricao, V::Texto, true)},
        .MsgNaoCad = T("Categoria não cadastrada ou indisponível: %s"),
    };
}

// ---- Ticket types

// A two-character ticket-type code; the Id field (optional) receives the row's id as text and
// is not cleared with the others.
TEntradaEvento tipoBilhete(const char* nome, const QString& sql, const char* colunaId, const char* colunaDescricao)
{
    // No Parametro is given here. The entries in this file that leave it out all name their key
    // :Codigo, so a statement passed to this builder must do the same. The two column names let
    // the caller use an alias for the description, as the special-seat look-up does.
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::EmBranco,
        .Normalizar = ZerosEsquerda(2),
        .Sql = sql,
        .Limpar = {limpar("CampoCodigo"), limpar("CampoDescricao", true)},
        .Escrever = {chave("CampoCodigo"), coluna("CampoId", colunaId, V::Texto, true),
                     coluna("CampoDescricao", colunaDescricao, V::Texto, true)},
        .MsgNaoCad = T("Tipo de bilhete não cadastrado ou indisponível: %s"),
    };
}

// ---- Codes with an id and a description

// By an integer key: the key and the description (the Id field receives the key).
TEntradaEvento porInteiro(const char* nome, const QString& sql, const char* colunaDescricao, const char* msg)
{
    // The message passed in must take an integer (%d), since that is what the key is. The
    // statement needs to return only the description column named by the caller; an Id in its
    // column list is not read by this entry.
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoDescricao"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql = sql,
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao")},
        .Escrever = {{T("CampoId"), QString(), V::ChaveInteira}, coluna("CampoDescricao", colunaDescricao, V::Texto)},
        .MsgNaoCad = T(msg),
    };
}

// By the id as typed, the caller's condition and message.
TEntradaEvento porIdTexto(const char* nome, const QString& sql)
{
    // Unlike porInteiro, the key stays text, so the Id field is filled from the row's own Id, read
    // as an integer, and not from what was typed. The statement must therefore return both Id and
    // Descricao under those names. No text for a code that is not found is set here.
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoDescricao"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = sql,
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao")},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro), coluna("CampoDescricao", "Descricao", V::Texto)},
    };
}

// By the digits of the code, not zero-filled.
TEntradaEvento tipoServico(const char* nome, const QString& sql, bool codigoInteiro, const char* msg)
{
    // The description and the id are read under the fixed names Id and Descricao, so each
    // statement passed in has to return them. All the fields are optional here, the code included,
    // so a caller may ask for just one of them.
    TEntradaEvento e{
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::SemDigitos,
        .Sql = sql,
        .Limpar = {limpar("CampoId", true), limpar("CampoCodigo", true), limpar("CampoDescricao", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), chave("CampoCodigo", true),
                     coluna("CampoDescricao", "Descricao", V::Texto, true)},
        .MsgNaoCad = T(msg),
    };
    // Adds a further field that receives the code from the row as an integer, while CampoCodigo
    // keeps the key. It reads a column called TipoServicoBpe_Id, so the flag may be set only with
    // a statement that gives the code that alias; of the two callers, only the BPe one does.
    if (codigoInteiro) {
        e.Argumentos.insert(1, T("CampoTipoServicoBpe_Id"));
        e.Limpar.insert(e.Limpar.begin() + 1, limpar("CampoTipoServicoBpe_Id", true));
        e.Escrever.insert(e.Escrever.begin() + 1,
                          coluna("CampoTipoServicoBpe_Id", "TipoServicoBpe_Id", V::Inteiro, true));
    }
    return e;
}

// The simplest members: a description by an integer key, or an id and a description by a text
// code (trimmed; the code field receives it).
TEntradaEvento lookupId(const char* nome, const char* tabela, const char* colunaDescricao, const char* colunaChave,
                        const char* msg)
{
    // Table and column names are placed in the text because a bound parameter can stand only for a
    // value; the key itself remains the parameter :Id. For the layouts this gives SELECT Titulo
    // FROM GeraLst WHERE Codigo = :Id. The description column is used twice, in the SELECT and as
    // the name read from the row, so it must be a plain column name without an alias.
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoDescricao"}),
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :Id").arg(T(colunaDescricao), T(tabela), T(colunaChave)),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao")},
        .Escrever = {{T("CampoId"), QString(), V::ChaveInteira}, coluna("CampoDescricao", colunaDescricao, V::Texto)},
        .MsgNaoCad = T(msg),
    };
}

// The fixed aliases Id and Descricao make the written columns the same for whatever table is
// passed, so colunaId and colunaDescricao may be any columns of it. Mind the argument order, which
// arg maps to the markers differently: the id goes to %1, the description to %2, the table to %3
// and the code column to %4.
TEntradaEvento lookupCodigo(const char* nome, const char* tabela, const char* colunaDescricao, const char* colunaCodigo,
                            const char* colunaId, const char* msg)
{
    return {
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::EmBranco,
        .Sql = QStringLiteral("SELECT %1 AS Id, %2 AS Descricao FROM %3 WHERE %4 = :Codigo")
                   .arg(T(colunaId), T(colunaDescricao), T(tabela), T(colunaCodigo)),
        .Limpar = {limpar("CampoId"), limpar("CampoCodigo"), limpar("CampoDescricao")},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro), chave("CampoCodigo"),
                     coluna("CampoDescricao", "Descricao", V::Texto)},
        .MsgNaoCad = T(msg),
    };
}

// ---- Users and profiles

const QString MsgUsuario = T("Usuário/Perfil de usuário não cadastrado ou não disponível: %d");
// The text ends at FROM, and each caller supplies the tables and the WHERE. Any Tipo other than
// 'U', a NULL included, is shown as Perfil.
const QString SelectUsuario =
    QStringLiteral("SELECT IdUser, Nome, CASE WHEN Tipo = 'U' THEN 'Usuario' ELSE 'Perfil' END AS Tipo FROM ");

// The origem argument completes the statement and must bind the key as :Id. The Id field is filled
// from the row and CampoTipo is written whenever it is supplied; limparTipo decides only whether
// that field is also cleared.
TEntradaEvento usuario(const char* nome, const QString& origem, bool limparTipo)
{
    TEntradaEvento e{
        .Nome = T(nome),
        .Argumentos = argumentos({"CampoId", "CampoNome", "CampoTipo"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql = SelectUsuario + origem,
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoNome")},
        .Escrever = {coluna("CampoId", "IdUser", V::Inteiro), coluna("CampoNome", "Nome", V::Texto),
                     coluna("CampoTipo", "Tipo", V::Texto, true)},
        .MsgNaoCad = MsgUsuario,
    };
    // Only the plain user look-up asks for this. In the two profile look-ups CampoTipo stays out
    // of the clear list and keeps what it held before.
    if (limparTipo)
        e.Limpar.push_back(limpar("CampoTipo", true));
    return e;
}

// ---- Requisitions and agency vouchers

const TEscolhaEvento EscolhaRequisicao{
    .Colunas = {{QStringLiteral("Numero"), T("Número"), 12},
                {QStringLiteral("NumeroManual"), T("Número manual"), 12},
                {QStringLiteral("DataEmissao"), T("Data da Emissão"), 10},
                {QStringLiteral("Valor"), QStringLiteral("Valor"), 10},
                {QStringLiteral("Fatura"), QStringLiteral("Fatura"), 8},
                {QStringLiteral("Situacao"), T("Situação"), 10}},
    .OcultarId = true,
    .Largura = 450,
    .Altura = 300,
    .Titulo = T("Requisição"),
    .Mensagem = T("Escolha a requisição e clique em Ok"),
};

// The value of a requisition: its items, or without items its normal requisitioned tickets; the
// invoice that holds it, one row per invoice not cancelled.
const QString SelectRequisicao = QStringLiteral(
    "SELECT   Requisicao.Id,   Requisicao.Numero,   Requisicao.NumeroManual,   Requisicao.DataEmissao,   IFNULL(    "
    "(SELECT SUM(RequisicaoItem.Valor * RequisicaoItem.Quantidade) FROM RequisicaoItem      WHERE "
    "RequisicaoItem.Requisicao_Id = Requisicao.Id),    (SELECT SUM(PassagemTemp.A50nTarifa + "
    "IFNULL(PassagemTemp.Seguro, "
    "0) + IFNULL(PassagemTemp.TaxaEmbarque, 0) +       IFNULL(PassagemTemp.Adicionais, 0) + "
    "IFNULL(PassagemTemp.ValorAcrescimo, 0) - IFNULL(PassagemTemp.ValorDesconto, 0))      FROM PassagemTemp WHERE "
    "PassagemTemp.Requisicao_Id = Requisicao.Id AND PassagemTemp.Situacao = 'Normal')) AS Valor,   Faturada.Fatura,   "
    "Requisicao.Situacao FROM Requisicao LEFT JOIN   (SELECT FaturaItem.Requisicao_Id, IFNULL(Fatura.Numero, "
    "Fatura.Id) "
    "AS Fatura FROM FaturaItem    JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id    WHERE Fatura.StatusFatura <> "
    "'Cancelada')   AS Faturada ON Faturada.Requisicao_Id = Requisicao.Id WHERE Requisicao.Id = :Requisicao_Id");

// The column names must match the aliases of SelectAlp, where the two numbers are told apart as
// AlpNumero and RequisicaoNumero. The two invoiced flags are left out of the list because they
// serve only to filter. Unlike the requisition choice, this one does not hide the Id.
const TEscolhaEvento EscolhaAlp{
    .Colunas = {{QStringLiteral("AlpNumero"), T("ALP Nº"), 12},
                {QStringLiteral("RequisicaoNumero"), T("Requisicao Nº"), 12},
                {QStringLiteral("DataOperacao"), T("Data de operação"), 10},
                {QStringLiteral("Valor"), QStringLiteral("Valor"), 10}},
    .OcultarId = false,
    .Largura = 450,
    .Altura = 300,
    .Titulo = T("Requisição"),
    .Mensagem = T("Escolha a requisição e clique em Ok"),
};

// A confirmed voucher with its value (for a senior-citizen voucher half the fare net of its
// discount, rounded to cents) and whether an approved invoice holds it, by the voucher itself or
// by a requisitioned ticket emitted from it. The number is compared as the text typed, so a text
// that is no number finds no voucher instead of voucher 0.
const QString SelectAlp = QStringLiteral(
    "SELECT   Alp.Id,   Alp.Numero AS AlpNumero,   Requisicao.NumeroManual AS RequisicaoNumero,   Alp.DataOperacao,   "
    "Func_AlpValor(Alp.Id) AS Valor,   EXISTS(SELECT 1 FROM RequisitadaFaturaItem    JOIN Fatura ON Fatura.Id = "
    "RequisitadaFaturaItem.RequisitadaFatura_Id    WHERE RequisitadaFaturaItem.ALP_Id = Alp.Id AND Fatura.StatusFatura "
    "= 'Aprovada') AS FaturadaPorAlp,   Alp.Tipo = 'Requisitada' AND EXISTS(SELECT 1 FROM AlpPassagemEmitida    JOIN "
    "AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id    JOIN RoDaz.MVDQA50 ON MVDQA50.Id = "
    "AlpPassagemEmitida.MVDQA50_Id    JOIN PassagemTemp ON PassagemTemp.A50Codigo = MVDQA50.Codigo AND "
    "PassagemTemp.A50cModelo = MVDQA50.Modelo      AND PassagemTemp.A50cSerie = MVDQA50.Serie AND "
    "PassagemTemp.A50cBilhete = MVDQA50.Bilhete    JOIN FaturaItem ON FaturaItem.Requisicao_Id = "
    "PassagemTemp.Requisicao_Id    JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id    WHERE AlpPassagem.ALP_Id = "
    "Alp.Id "
    "AND Fatura.StatusFatura = 'Aprovada') AS FaturadaPorBilhete FROM Alp JOIN Requisicao ON Requisicao.Id = "
    "Alp.Requisicao_Id JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id JOIN Pessoa ON Pessoa.Id = "
    "Contrato.Pessoa_Id_Cliente WHERE CAST(Alp.Numero AS CHAR) = :Alp_Numero AND Alp.Confirmada");

} // namespace

// Appends its entries to the vector and neither clears it nor looks for names already there, so a
// second call on the same vector would add them all again. The entries copy file-level constants
// such as MsgVeiculo and Poltronas, so the call must come after those are initialised, not from
// the start-up initialisation of another source file.
void AcrescentarEntradasEvento2(std::vector<TEntradaEvento>& t)
{
    // Lines.
    t.push_back(linha("Linha", false));
    // Needs the value Empresa in the call in addition to the code, because of the company check.
    t.push_back(linha("LinhaEmpresa", true));

    // Vehicles and vehicle types.
    t.push_back(veiculoAntigo("VeiculoOld", false));
    // Same search as VeiculoOld, with the IDVIX and Terceirizado fields added.
    t.push_back(veiculoAntigo("VeiculoIDVIX", true));
    // Here the vehicle is looked up within one company: the call must also supply Empresa_Codigo,
    // the second placeholder of the statement. The company condition takes the place of the choice
    // list used by the older look-ups. The code is handled as text and the company is
    // inner-joined, so a vehicle whose company has no PessoaEmpresa row is not found.
    t.push_back({
        .Nome = T("Veiculo"),
        .Argumentos = argumentos({"CampoId", "CampoCodigo", "CampoPlaca", "CampoAnoChassi", "CampoPoltronas"}),
        .Vazio = TVazioEvento::EmBranco,
        .Sql = QStringLiteral(
                   "SELECT Veiculo.Id, Veiculo.Placa, Veiculo.AnoChassi,   %1 FROM Veiculo JOIN PessoaEmpresa ON "
                   "PessoaEmpresa.Pessoa_Id = Veiculo.Pessoa_Id_Empresa WHERE PessoaEmpresa.Codigo = "
                   ":Empresa_Codigo AND Veiculo.Codigo = :Codigo")
                   .arg(Poltronas),
        .Limpar = {limpar("CampoId", true), limpar("CampoCodigo"), limpar("CampoPlaca", true),
                   limpar("CampoAnoChassi", true), limpar("CampoPoltronas", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), chave("CampoCodigo"),
                     coluna("CampoPlaca", "Placa", V::Texto, true),
                     coluna("CampoAnoChassi", "AnoChassi", V::Bruto, true),
                     coluna("CampoPoltronas", "Poltronas", V::Inteiro, true)},
        .MsgNaoCad = MsgVeiculo,
    });
    // The inner join with TipoVeiculo means that a vehicle without a type is reported with the
    // same message as an unknown code.
    t.push_back({
        .Nome = T("Veiculo_TipoVeiculo"),
        .Argumentos =
            argumentos({"CampoId", "CampoCodigo", "CampoPlaca", "CampoDescricaoReduzida", "CampoCategoriaZVD"}),
        .Vazio = TVazioEvento::EmBranco,
        .Sql =
            QStringLiteral("SELECT Veiculo.Id, Veiculo.Placa, TipoVeiculo.Descricao_Reduzida, TipoVeiculo.CategoriaZVD "
                           "FROM Veiculo  JOIN TipoVeiculo ON TipoVeiculo.Id = Veiculo.TipoVeiculo_Id WHERE "
                           "Veiculo.Codigo = :Codigo"),
        .Limpar = {limpar("CampoId", true), limpar("CampoCodigo"), limpar("CampoPlaca", true),
                   limpar("CampoDescricaoReduzida", true), limpar("CampoCategoriaZVD", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), chave("CampoCodigo"),
                     coluna("CampoPlaca", "Placa", V::Texto, true),
                     coluna("CampoDescricaoReduzida", "Descricao_Reduzida", V::Texto, true),
                     coluna("CampoCategoriaZVD", "CategoriaZVD", V::Texto, true)},
        .MsgNaoCad = MsgVeiculo,
    });
    t.push_back(tipoVeiculo());
    // The statement returns the short description, while CategoriaLinha returns the company's
    // description; the third argument follows the column in each case.
    t.push_back(categoria("Categoria",
                          QStringLiteral("SELECT Descricao_Reduzida FROM TipoVeiculo WHERE CategoriaZVD = :Codigo"),
                          "Descricao_Reduzida", "Codigo"));
    {
        // Accepts a category only if the given line uses it, following vehicle type,
        // VeiculoPoderConcedente, line prefix and line. A category that exists but is not tied to
        // that line therefore gives the ordinary not-registered message. The line code is a second
        // placeholder, :Linha_Codigo, supplied by the call.
        TEntradaEvento e =
            categoria("CategoriaLinha",
                      QStringLiteral(
                          "SELECT   TipoVeiculo.Descricao_Empresa FROM TipoVeiculo JOIN VeiculoPoderConcedente ON "
                          "VeiculoPoderConcedente.TipoVeiculo_Id = TipoVeiculo.Id JOIN PrefixoLinha ON "
                          "PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id JOIN Linha ON Linha.Id = "
                          "PrefixoLinha.Linha_Id WHERE TipoVeiculo.CategoriaZVD = :CategoriaZVD AND Linha.Codigo = "
                          ":Linha_Codigo "),
                      "Descricao_Empresa", "CategoriaZVD");
        // This check receives the key and the call but no row, so it depends on nothing from the
        // query. With an empty line code the statement would normally match nothing, and the user
        // would be told that the category is not registered when what is missing is the line.
        e.VerificarAntes = [](const QString&, const TChamadaEvento& c) {
            if (c.Valor(QStringLiteral("Linha_Codigo")).toString().isEmpty())
                RaiseError(T("É obrigatório informar a linha."));
        };
        t.push_back(std::move(e));
    }

    // Seat maps and ticket types.
    t.push_back({
        .Nome = T("VizoPoltrona"),
        .Argumentos = argumentos({"CampoId", "CampoDescricao", "CampoPoltronas"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT VizoPoltrona.Descricao,   (SELECT COUNT(*) FROM VizoPoltronaItem    WHERE "
                              "VizoPoltrona_Id = VizoPoltrona.Id) AS Poltronas FROM VizoPoltrona WHERE Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao"), limpar("CampoPoltronas")},
        .Escrever = {{T("CampoId"), QString(), V::ChaveInteira},
                     coluna("CampoDescricao", "Descricao", V::Texto),
                     coluna("CampoPoltronas", "Poltronas", V::Inteiro)},
        .MsgNaoCad = T("Vizo de poltronas não cadastrado ou indisponível: %d"),
    });
    // Only CampoTipo is in the clear list, so CampoId keeps its earlier value when the fields are
    // cleared. The id is written as text, as in the ticket-type entries, and the placeholder is
    // :Tipo, which is why Parametro is set.
    t.push_back({
        .Nome = T("VizoPoltronaTipo"),
        .Argumentos = argumentos({"CampoId", "CampoTipo"}),
        .Vazio = TVazioEvento::EmBranco,
        .Normalizar = ZerosEsquerda(2),
        .Sql = QStringLiteral("SELECT Id, Tipo FROM VizoPoltronaTipo WHERE Tipo = :Tipo"),
        .Parametro = QStringLiteral("Tipo"),
        .Limpar = {limpar("CampoTipo")},
        .Escrever = {chave("CampoTipo"), coluna("CampoId", "Id", V::Texto, true)},
        .MsgNaoCad = T("Tipo de bilhete não cadastrado ou indisponível: %s"),
    });
    // The statement returns plain columns, so the names passed are the table's own; the next
    // ticket-type entry passes an alias because its description is composed from the type and the
    // configuration id.
    t.push_back(tipoBilhete("TipoBilhete",
                            QStringLiteral("SELECT Id, Descricao FROM TipoBilhete WHERE Codigo = :Codigo"), "Id",
                            "Descricao"));
    // The first confirmed ticket-sale configuration of the type.
    t.push_back(
        tipoBilhete("PoltronaEspecialTipoBilhete",
                    QStringLiteral("SELECT   VendaBilhete.Id,   TipoBilhete.Codigo AS TipoBilhete_Codigo,   "
                                   "CONCAT(TipoBilhete.Descricao, ' ( ID ', VendaBilhete.Id, ' ) ') AS "
                                   "TipoBilhete_Descricao FROM VendaBilhete JOIN TipoBilhete ON TipoBilhete.Id = "
                                   "VendaBilhete.TipoBilhete_Id WHERE VendaBilhete.Confirmado   AND "
                                   "TipoBilhete.Codigo = :Codigo"),
                    "Id", "TipoBilhete_Descricao"));

    // Fiscal, regulator and sales codes.
    t.push_back(tipoServico("TipoServicoBPE",
                            QStringLiteral("SELECT TipoServicoBPe.Id, TipoServicoBPe.Codigo as TipoServicoBpe_Id, "
                                           "TipoServicoBPe.Descricao FROM TipoServicoBPe WHERE TipoServicoBPe.Codigo = "
                                           ":Codigo"),
                            true, "Tipo de serviço BPe não cadastrado ou indisponível: %s"));
    // Passes false because its statement returns the code under its own name and there is no extra
    // integer field to fill.
    t.push_back(
        tipoServico("TipoServicoANTT",
                    QStringLiteral("SELECT TipoServicoANTT.Id, TipoServicoANTT.Codigo, TipoServicoANTT.Descricao "
                                   "FROM TipoServicoANTT WHERE TipoServicoANTT.Codigo = :Codigo"),
                    false, "Tipo de serviço ANTT não cadastrado ou indisponível: %s"));
    // Both joins are left joins and the country is reached through the UF, so an authority without
    // a UF is still found, with UF and Pais both NULL.
    t.push_back({
        .Nome = T("PoderConcedente"),
        .Argumentos = argumentos({"CampoId", "CampoDescricao", "CampoUF", "CampoPais"}),
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql =
            QStringLiteral("SELECT   PoderConcedente.Id,   PoderConcedente.Descricao,   UF.Sigla AS UF,  Pais.Nome AS "
                           "Pais FROM PoderConcedente LEFT JOIN UF ON UF.Id = PoderConcedente.UF_Id LEFT JOIN Pais ON "
                           "Pais.Id = UF.Pais_Id WHERE PoderConcedente.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoDescricao"), limpar("CampoUF", true), limpar("CampoPais", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro), coluna("CampoDescricao", "Descricao", V::Texto),
                     coluna("CampoUF", "UF", V::Texto, true), coluna("CampoPais", "Pais", V::Texto, true)},
        .MsgNaoCad = T("Poder concedente não cadastrado ou indisponível: %d"),
    });
    // The key is the company's Id as typed, while CampoCodigo receives the separate Codigo column
    // of the row; the two are not interchangeable. All the fields are optional and no not-found
    // message is set.
    t.push_back({
        .Nome = T("BPeEmpresa"),
        .Argumentos = argumentos({"CampoId", "CampoRazaoSocial", "CampoCodigo", "CampoCNPJ"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = QStringLiteral("SELECT Id, RazaoSocial, Codigo, CNPJ FROM BPeEmpresa WHERE Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId", true), limpar("CampoRazaoSocial", true), limpar("CampoCodigo", true),
                   limpar("CampoCNPJ", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), coluna("CampoCodigo", "Codigo", V::Texto, true),
                     coluna("CampoRazaoSocial", "RazaoSocial", V::Texto, true),
                     coluna("CampoCNPJ", "CNPJ", V::Texto, true)},
    });
    // An inactive gateway, or one of another category, matches no row and is reported exactly like
    // an unknown id.
    t.push_back(
        porInteiro("Gateway",
                   QStringLiteral("SELECT Id, Description FROM KyPassagem.Gateway WHERE Active = 1 AND Category = "
                                  "'road' AND Id = :Id"),
                   "Description", "Gateway não cadastrado ou indisponível: %d"));
    t.push_back(porIdTexto("PlanoPagto", QStringLiteral("SELECT Id, Descricao FROM PlanoPagto\nWHERE Id = :Id")));
    // Inactive document types are filtered out by the statement, whereas PlanoPagto has no such
    // condition.
    t.push_back(porIdTexto("TipoDocumento",
                           QStringLiteral("SELECT Id, Descricao FROM TipoDocumento\nWHERE Ativo = 1 AND Id = :Id")));
    {
        // Starts from the common integer-key entry and adds the type of occurrence. The statement
        // already returns Tipo, which porInteiro alone would not read.
        TEntradaEvento e =
            porInteiro("OcorrenciaTipo",
                       QStringLiteral("SELECT OcorrenciaTipo.Id,        OcorrenciaTipo.Descricao,        "
                                      "OcorrenciaTipo.Tipo FROM OcorrenciaTipo   WHERE OcorrenciaTipo.Ativo "
                                      "= 1   AND  OcorrenciaTipo.Id = :Id"),
                       "Descricao", "Tipo de ocorrência não cadastrado ou indisponível: %d");
        // Argument, clear and write are added together, so that the new field is declared, emptied
        // and filled like CampoDescricao.
        e.Argumentos << T("CampoTipo");
        e.Limpar.push_back(limpar("CampoTipo"));
        e.Escrever.push_back(coluna("CampoTipo", "Tipo", V::Texto));
        t.push_back(std::move(e));
    }
    // Has the shape of porIdTexto but is written out because its fields are optional and it has
    // its own message; the key is text, so that message takes %s.
    t.push_back({
        .Nome = T("ParametroClassificacao"),
        .Argumentos = argumentos({"CampoId", "CampoDescricao"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = QStringLiteral("SELECT   ParametroClassificacao.Id,   ParametroClassificacao.Descricao FROM "
                              "ParametroClassificacao WHERE ParametroClassificacao.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {limpar("CampoId", true), limpar("CampoDescricao", true)},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro, true), coluna("CampoDescricao", "Descricao", V::Texto, true)},
        .MsgNaoCad = T("Parâmetro de classificação não cadastrado: %s"),
    });

    // Requisitions and agency vouchers.
    t.push_back({
        .Nome = T("Requisicao"),
        .Argumentos =
            argumentos({"CampoId", "CampoNumero", "CampoNumeroManual", "CampoEmissao", "CampoValor", "CampoSituacao"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = SelectRequisicao,
        .Parametro = QStringLiteral("Requisicao_Id"),
        .Limpar = {limpar("CampoId"), limpar("CampoNumero"), limpar("CampoNumeroManual"), limpar("CampoEmissao"),
                   limpar("CampoValor"), limpar("CampoSituacao")},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro), coluna("CampoNumero", "Numero", V::Texto),
                     coluna("CampoNumeroManual", "NumeroManual", V::Texto),
                     coluna("CampoEmissao", "DataEmissao", V::DataHora), coluna("CampoValor", "Valor", V::Moeda),
                     coluna("CampoSituacao", "Situacao", V::Texto)},
        .MsgNaoCad = T("Requisição não registrada no sistema: %s"),
        .Escolha = EscolhaRequisicao,
    });
    // The invoiced flags are computed in the select list, and an alias from there cannot be used
    // in WHERE, hence the HAVING kept in SqlFinal. An invoiced voucher, an unconfirmed one and an
    // unknown number all leave no row and share one message. Because the number is compared as
    // text, 12 finds voucher 12 but 012 does not.
    t.push_back({
        .Nome = T("AlpRequisicao"),
        .Argumentos = argumentos({"CampoId", "CampoAlpNumero", "CampoRequisicaoNumero", "CampoOperacao", "CampoValor"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = SelectAlp,
        .Parametro = QStringLiteral("Alp_Numero"),
        .Limpar = {limpar("CampoId"), limpar("CampoAlpNumero"), limpar("CampoRequisicaoNumero"),
                   limpar("CampoOperacao"), limpar("CampoValor")},
        .Escrever = {coluna("CampoId", "Id", V::Inteiro), coluna("CampoAlpNumero", "AlpNumero", V::Texto),
                     coluna("CampoRequisicaoNumero", "RequisicaoNumero", V::Texto),
                     coluna("CampoOperacao", "DataOperacao", V::DataHora), coluna("CampoValor", "Valor", V::Moeda)},
        .MsgNaoCad = T("ALP já faturada ou não registrada no sistema: %s"),
        .Escolha = EscolhaAlp,
        // Vouchers already invoiced either way are not offered.
        .SqlFinal = QStringLiteral("HAVING FaturadaPorAlp = 0 AND FaturadaPorBilhete = 0"),
        .Editar = true,
    });

    // Users, profiles and audited entities.
    t.push_back(usuario("Usuario", QStringLiteral("Usuarios\nWHERE IdUser = :Id"), true));
    // In WHERE, Tipo means the table's column and not the alias of the same name in the select
    // list, so the test is against the stored 'P' and not the displayed word Perfil.
    t.push_back(usuario("PerfilTodos", QStringLiteral("Usuarios\nWHERE Tipo = 'P'\nAND IdUser = :Id"), false));
    // Finds a profile only if the user given as :Usuario_Id may delegate it; the call must supply
    // that value besides the key. The link between the two tables is in the WHERE, so dropping
    // that condition would pair the profile with unrelated delegation rows.
    t.push_back(usuario("PerfilDelegado",
                        QStringLiteral("Usuarios, UsuariosPerfisDelegaveis\nWHERE Usuarios.idUser = "
                                       "UsuariosPerfisDelegaveis.Perfil_id\nAND UsuariosPerfisDelegaveis.Usuario_id = "
                                       ":Usuario_Id\nAND IdUser = :Id"),
                        false));
    // The log can hold many rows for one entity, and the GROUP BY in SqlFinal reduces them to one.
    // The name comes from the log and the left join keeps an entity that is absent from Entidade,
    // whose id and description are then NULL.
    t.push_back({
        .Nome = T("Entidade"),
        .Argumentos = argumentos({"CampoId", "CampoNome", "CampoDescricao"}),
        .Vazio = TVazioEvento::Vazio,
        .Sql = QStringLiteral(" SELECT      Entidade.Id,      Historico.Entidade,      Entidade.Descricao as "
                              "EntidadeDescricao  FROM Historico.Historico  LEFT JOIN Entidade on Entidade.Nome = "
                              "Historico.Entidade  WHERE Historico.Entidade = :Entidade"),
        .Parametro = QStringLiteral("Entidade"),
        .Limpar = {limpar("CampoId", true), limpar("CampoNome", true), limpar("CampoDescricao", true)},
        .Escrever = {coluna("CampoId", "Id", V::Texto, true), coluna("CampoNome", "Entidade", V::Texto, true),
                     coluna("CampoDescricao", "EntidadeDescricao", V::Texto, true)},
        // The entity must occur in the audit log.
        .SqlFinal = QStringLiteral(" GROUP BY Historico.Entidade, Entidade.Id, Entidade.Descricao "),
    });

    // Printing, packaging and legacy codes.
    t.push_back(
        lookupId("LayoutImpressao", "GeraLst", "Titulo", "Codigo", "Layout não cadastrado ou indisponível: %d"));
    // Gives SELECT Id AS Id, Descricao AS Descricao FROM ModeloImpresso WHERE Codigo = :Codigo;
    // the typed code and the id written back are different columns.
    t.push_back(lookupCodigo("ModeloImpresso", "ModeloImpresso", "Descricao", "Codigo", "Id",
                             "Modelo de impresso não cadastrado ou indisponível: %s"));
    t.push_back(lookupCodigo("SerieImpresso", "SerieImpresso", "Descricao", "Codigo", "Id",
                             "Série de impresso não cadastrada ou indisponível: %s"));
    // Here the key column is the Id itself, whereas LayoutImpressao searches by Codigo through the
    // same builder.
    t.push_back(lookupId("Embalagem", "Embalagem", "Descricao", "Id", "Embalagem não cadastrada ou indisponível: %d"));
    // The alias Descricao hides the legacy column name cDescri from the write list. There is no id
    // field: the normalised code is the only identifier handed back.
    t.push_back({
        .Nome = T("TipoRmd"),
        .Argumentos = argumentos({"CampoCodigo", "CampoDescricao"}),
        .Vazio = TVazioEvento::EmBranco,
        .Normalizar = ZerosEsquerda(4),
        .Sql = QStringLiteral("SELECT cDescri AS Descricao FROM RoDaz.MZVDA18 WHERE cCodAg = :Codigo"),
        .Limpar = {limpar("CampoCodigo"), limpar("CampoDescricao", true)},
        .Escrever = {chave("CampoCodigo"), coluna("CampoDescricao", "Descricao", V::Texto, true)},
        .MsgNaoCad = T("Tipo de RMD não cadastrado ou indisponível: %s"),
    });
}
