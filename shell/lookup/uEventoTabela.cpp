// The table of look-ups of the field look-up hub: one entry per look-up, in the terms of
// TEntradaEvento. The typed key is always the statement's parameter (":Codigo", ":Id" ...).

#include "uEvento.h"
#include "uEventoComum.h"

#include "Exception.h"
#include "Formats.h"
#include "KyStrUtils.h"

#include <QHash>

namespace {

using V = TValorEvento;

// Letters a to z in upper case; every other character as it is.
QString maiusculasAZ(const QString& t)
{
    // Copying first leaves the caller's text alone: r shares t's data until the loop takes a
    // modifiable reference, which makes Qt detach it.
    QString r = t;
    // The test is by code point and does not depend on the locale. With "sp" the s (115) becomes
    // 115 - 97 + 65 = 83, S, giving "SP"; a letter such as "ã" lies outside a to z and passes
    // unchanged.
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

// The dialog offered with the state look-ups. The first name of a column here has to match a
// column or alias of SelectUF (Nome, Pais). The country is shown because SelectUF does not
// restrict it, so one abbreviation can match states of different countries.
const TEscolhaEvento EscolhaUF{
    .Colunas = {{QStringLiteral("Nome"), QStringLiteral("Nome"), 20},
                {QStringLiteral("Pais"), QStringLiteral("País"), 20}},
    .OcultarId = true,
    .Largura = 400,
    .Altura = 300,
    .Titulo = QStringLiteral("Unidade federativa"),
    .Mensagem = QStringLiteral("Escolha a unidade federativa e confirme."),
};

// A state reaches its country through its region or, when that gives null, through its own
// Pais_Id; hence the IFNULL. Both joins are LEFT so that a state without a region still comes
// back. The text ends in WHERE, so the caller must append a condition, as estado() does.
const QString SelectUF = QStringLiteral(
    "SELECT   UF.Id,   UF.Nome,   UF.Sigla,   Pais.Nome AS Pais FROM   UF   LEFT JOIN PaisRegiao ON PaisRegiao.Id = "
    "UF.PaisRegiao_Id   LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id) WHERE ");

// Only the tail of the statement, from FROM on: empresa() puts the column list before it, and the
// leading blank keeps the two apart. A person must both be flagged eEmpresa and have a
// PessoaEmpresa row to be found.
const QString SelectEmpresa =
    QStringLiteral(" FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id WHERE Pessoa.eEmpresa AND "
                   "PessoaEmpresa.Codigo = :Codigo");
// The %s takes the key as text, since company codes are padded with zeros; the integer look-ups of
// idNome() use %d instead.
const QString MsgEmpresa = QStringLiteral("Empresa não cadastrada ou indisponível: %s");

// The tail that funcionario() completes with its column list. PessoaFisica is joined with LEFT, so
// an employee without a row there is still found and the CPF comes back null.
const QString SelectFuncionario = QStringLiteral(
    " FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id LEFT JOIN PessoaFisica ON "
    "PessoaFisica.Pessoa_Id = Pessoa.Id WHERE Pessoa.eFuncionario AND PessoaFuncionario.Codigo = :Codigo");
// Used by funcionario() and by the FuncionarioZvd entry, so a change of wording shows in all of
// them.
const QString MsgFuncionario = QStringLiteral("Funcionário não cadastrado ou indisponível: %s");

// A look-up by an integer key of two fields, the key and the name.
TEntradaEvento idNome(const char* nome, const char* tabela, const char* msg)
{
    // The table name is spliced into the text because a statement parameter cannot stand for a
    // table; it must therefore be a constant from the code and never typed text. The key itself is
    // bound as :Id. The message is read as UTF-8 because it has accented letters, while the name
    // is plain ASCII. Its placeholder is %d, in step with ChaveInteira.
    return {
        .Nome = QString::fromLatin1(nome),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::Vazio,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT Id, Nome FROM %1 WHERE Id = :Id").arg(QLatin1String(tabela)),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto}},
        .MsgNaoCad = QString::fromUtf8(msg),
    };
}

// A client by the person's id as typed.
TEntradaEvento cliente(const char* nome, const QString& sql, bool nomeUsual, bool publico)
{
    // The caller supplies the whole statement, which must bind :Id and select Id and Nome, plus
    // the column of each flag that is set. No Normalizar is given, so this entry defines no
    // padding or other change of the key.
    TEntradaEvento e{
        .Nome = QString::fromLatin1(nome),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::Vazio,
        .Sql = sql,
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto}},
    };
    // An extra field has to go into all three lists together: declared in Argumentos, emptied by
    // Limpar and filled by Escrever. Leaving it out of Limpar, for instance, would leave the field
    // off the list of those to be emptied.
    if (nomeUsual) {
        e.Argumentos << QStringLiteral("CampoNomeUsual");
        e.Limpar.push_back({QStringLiteral("CampoNomeUsual")});
        e.Escrever.push_back({QStringLiteral("CampoNomeUsual"), QStringLiteral("NomeUsual"), V::Texto});
    }
    // Needs a statement that selects ePublico. In ClientePublico that column comes from a LEFT
    // JOIN, so it is null for a person without a PessoaJuridica row.
    if (publico) {
        e.Argumentos << QStringLiteral("CampoEhPublico");
        e.Limpar.push_back({QStringLiteral("CampoEhPublico")});
        e.Escrever.push_back({QStringLiteral("CampoEhPublico"), QStringLiteral("ePublico"), V::Inteiro});
    }
    return e;
}

// A company by its code; the extra field (the company row's id or the intermediation
// percentage) is written right after the id.
TEntradaEvento empresa(const char* nome, const char* segundaColuna, const char* colunaExtra, const char* argumentoExtra,
                       V valorExtra)
{
    // segundaColuna goes straight before Pessoa.Nome and so must bring its own trailing comma and
    // blank: "PessoaEmpresa.PercentualIntermediacao, " gives "SELECT Pessoa.Id,
    // PessoaEmpresa.PercentualIntermediacao, Pessoa.Nome, ...". The code is padded to five places,
    // so "12" is searched as "00012". CampoCodigo is the one field here not marked optional; it
    // receives the key rather than a column of the row.
    TEntradaEvento e{
        .Nome = QString::fromLatin1(nome),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome"),
                       QStringLiteral("CampoNomeUsual")},
        .Vazio = TVazioEvento::SemDigitos,
        .Normalizar = ZerosEsquerda(5),
        .Sql = QStringLiteral("SELECT Pessoa.Id, %1Pessoa.Nome, Pessoa.NomeUsual").arg(QLatin1String(segundaColuna))
               + SelectEmpresa,
        .Limpar = {{QStringLiteral("CampoId"), true},
                   {QStringLiteral("CampoCodigo")},
                   {QStringLiteral("CampoNome"), true},
                   {QStringLiteral("CampoNomeUsual"), true}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro, true},
                     {QStringLiteral("CampoCodigo"), QString(), V::Chave},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto, true},
                     {QStringLiteral("CampoNomeUsual"), QStringLiteral("NomeUsual"), V::Texto, true}},
        .MsgNaoCad = MsgEmpresa,
    };
    // A null argumentoExtra means no extra field; colunaExtra and valorExtra are then not used.
    // When it is given, colunaExtra must be given too and must name a column that segundaColuna
    // selects.
    if (argumentoExtra) {
        const QString extra = QString::fromLatin1(argumentoExtra);
        const QString coluna = QString::fromLatin1(colunaExtra);
        e.Argumentos << extra;
        e.Limpar.push_back({extra, true});
        // Inserting at position 1 turns the order Id, Codigo, Nome, NomeUsual into Id, extra,
        // Codigo, Nome, NomeUsual. In Limpar the extra field simply goes to the end.
        e.Escrever.insert(e.Escrever.begin() + 1, TCampoEvento{extra, coluna, valorExtra, true});
    }
    return e;
}

// An employee by code, with the CPF as an optional fifth field. It is built like empresa(), but
// without a Normalizar, and here CampoCodigo is optional as well.
TEntradaEvento funcionario(const char* nome, bool cpf)
{
    // The CPF column is selected only when cpf is true, the same flag that adds CampoCPF below;
    // the two must stay together, or the write would ask for a column the row does not have.
    TEntradaEvento e{
        .Nome = QString::fromLatin1(nome),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome"),
                       QStringLiteral("CampoNomeUsual")},
        .Vazio = TVazioEvento::SemDigitos,
        .Sql = QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual")
               + (cpf ? QStringLiteral(", PessoaFisica.CPF") : QString()) + SelectFuncionario,
        .Limpar = {{QStringLiteral("CampoId"), true},
                   {QStringLiteral("CampoCodigo"), true},
                   {QStringLiteral("CampoNome"), true},
                   {QStringLiteral("CampoNomeUsual"), true}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro, true},
                     {QStringLiteral("CampoCodigo"), QString(), V::Chave, true},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto, true},
                     {QStringLiteral("CampoNomeUsual"), QStringLiteral("NomeUsual"), V::Texto, true}},
        .MsgNaoCad = MsgFuncionario,
    };
    if (cpf) {
        e.Argumentos << QStringLiteral("CampoCPF");
        e.Limpar.push_back({QStringLiteral("CampoCPF"), true});
        e.Escrever.push_back({QStringLiteral("CampoCPF"), QStringLiteral("CPF"), V::Texto, true});
    }
    return e;
}

// The state look-ups: by abbreviation (the typed one and then the row's), by id, or the row's
// abbreviation alone.
enum class Estado { PorSigla, PorId, SoSigla };
// Builds one of three entries that share the fields, the statement and the choice dialog. The type
// decides the condition and its parameter, whether the key is put in upper case, and what is
// written back and in which order.
TEntradaEvento estado(const char* nome, Estado tipo)
{
    // The lists below refer to these by position: 0 is the id, 1 the abbreviation, 2 the name and
    // 3 the country. Reordering them would send values to the wrong fields.
    const QStringList argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoSigla"),
                                    QStringLiteral("CampoNome"), QStringLiteral("CampoPais")};
    // The condition and Parametro are chosen by the same test and must agree: PorId binds :Id, the
    // other two bind :Sigla.
    TEntradaEvento e{
        .Nome = QString::fromLatin1(nome),
        .Argumentos = argumentos,
        .Vazio = TVazioEvento::Vazio,
        .Sql = SelectUF
               + (tipo == Estado::PorId ? QStringLiteral("  UF.Id = :Id") : QStringLiteral("  UF.Sigla = :Sigla")),
        .Parametro = tipo == Estado::PorId ? QStringLiteral("Id") : QStringLiteral("Sigla"),
        .Limpar = {{argumentos[0], true}, {argumentos[1]}, {argumentos[2], true}, {argumentos[3], true}},
        .Escolha = EscolhaUF,
    };
    // Abbreviations are searched in upper case, so "rj" becomes "RJ"; an id needs no such change.
    if (tipo != Estado::PorId)
        e.Normalizar = maiusculasAZ;
    // These two writes are the same in the three variants; only the id and the abbreviation differ
    // in the switch.
    const TCampoEvento nomeUF{argumentos[2], QStringLiteral("Nome"), V::Texto, true};
    const TCampoEvento pais{argumentos[3], QStringLiteral("Pais"), V::Texto, true};
    switch (tipo) {
    case Estado::PorSigla:
        // CampoSigla appears twice on purpose: first with the key, and last with the abbreviation
        // stored in the row, which is the value meant to remain.
        e.Escrever = {{argumentos[0], QStringLiteral("Id"), V::Inteiro, true},
                      {argumentos[1], QString(), V::Chave},
                      nomeUF,
                      pais,
                      {argumentos[1], QStringLiteral("Sigla"), V::Texto}};
        break;
    case Estado::PorId:
        // The id field gets the typed text back rather than the Id column of the row.
        e.Escrever = {{argumentos[0], QString(), V::TextoDigitado, true},
                      nomeUF,
                      pais,
                      {argumentos[1], QStringLiteral("Sigla"), V::Texto, true}};
        break;
    case Estado::SoSigla:
        // Unlike PorSigla, the key is not written to CampoSigla; the field gets just the row's
        // abbreviation, and it is optional here.
        e.Escrever = {{argumentos[0], QStringLiteral("Id"), V::Inteiro, true},
                      nomeUF,
                      pais,
                      {argumentos[1], QStringLiteral("Sigla"), V::Texto, true}};
        break;
    }
    return e;
}

// Builds the whole table in one go. The entries are designated initialisers, so their members must
// keep the declaration order of TEntradaEvento, and a member left out keeps its default. An entry
// without Parametro, such as Seccionamento with its :Codigo, relies on that default matching its
// statement.
std::vector<TEntradaEvento> criarEntradasEvento()
{
    std::vector<TEntradaEvento> t;

    // Sections: every field optional.
    t.push_back({
        .Nome = QStringLiteral("Seccionamento"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome"),
                       QStringLiteral("CampoLocalidade"), QStringLiteral("CampoUF"), QStringLiteral("CampoPais")},
        .Vazio = TVazioEvento::Vazio,
        .Normalizar = DigitosZerosEsquerda(4),
        .Sql = QStringLiteral(
            "SELECT   Seccionamento.Id,   Seccionamento.Nome,   Localidade.Nome AS Localidade,   UF.Sigla AS UF,   "
            "Pais.Nome AS Pais FROM Seccionamento   JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id   "
            "JOIN UF ON UF.Id = Localidade.UF_Id   JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id   JOIN Pais ON "
            "Pais.Id = PaisRegiao.Pais_Id WHERE Seccionamento.Codigo = :Codigo"),
        .ColunaSetor = QStringLiteral("Seccionamento.Id"),
        .Limpar = {{QStringLiteral("CampoId"), true},
                   {QStringLiteral("CampoCodigo"), true},
                   {QStringLiteral("CampoNome"), true},
                   {QStringLiteral("CampoLocalidade"), true},
                   {QStringLiteral("CampoUF"), true},
                   {QStringLiteral("CampoPais"), true}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro, true},
                     {QStringLiteral("CampoCodigo"), QString(), V::Chave, true},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto, true},
                     {QStringLiteral("CampoLocalidade"), QStringLiteral("Localidade"), V::Texto, true},
                     {QStringLiteral("CampoUF"), QStringLiteral("UF"), V::Texto, true},
                     {QStringLiteral("CampoPais"), QStringLiteral("Pais"), V::Texto, true}},
    });

    // Places.
    t.push_back({
        .Nome = QStringLiteral("Pais"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoSigla"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::EmBranco,
        .Sql = QStringLiteral("SELECT Id, Nome FROM Pais WHERE Sigla = :Sigla"),
        .Parametro = QStringLiteral("Sigla"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoSigla")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro},
                     {QStringLiteral("CampoSigla"), QString(), V::Chave},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto}},
        .MsgNaoCad = QStringLiteral("País não cadastrado ou indisponível: %s"),
    });
    // Three names for the same search of a state; forms pick the behaviour by the name they pass
    // to EntradaEvento().
    t.push_back(estado("UF", Estado::PorSigla));
    t.push_back(estado("UF_Id", Estado::PorId));
    t.push_back(estado("Sigla", Estado::SoSigla));
    // "indisponivel" without the accent, as the users know it.
    t.push_back(idNome("Localidade", "Localidade", "Localidade não cadastrada ou indisponivel: %d"));
    t.push_back(idNome("Logradouro", "Logradouro", "Logradouro não cadastrado ou indisponível: %d"));
    t.push_back(idNome("Bairro", "Bairro", "Bairro não cadastrado ou indisponível: %d"));
    // The code is written from the row as an integer, not from the typed key. The join with Regiao
    // is an inner one, so a CEEM whose region is missing counts as not found. The parameter is
    // :CEEM_Codigo, and Parametro must name it.
    t.push_back({
        .Nome = QStringLiteral("CEEM"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCodigo"), QStringLiteral("CampoDescricao"),
                       QStringLiteral("CampoRegiao")},
        .Vazio = TVazioEvento::EmBranco,
        .Sql =
            QStringLiteral("SELECT   CEEM.Id, CEEM.Codigo, CEEM.Descricao,   Regiao.Nome AS Regiao_Nome FROM CEEM JOIN "
                           "Regiao ON Regiao.Id = CEEM.Regiao_Id WHERE CEEM.Codigo = :CEEM_Codigo"),
        .Parametro = QStringLiteral("CEEM_Codigo"),
        .Limpar = {{QStringLiteral("CampoId")},
                   {QStringLiteral("CampoCodigo")},
                   {QStringLiteral("CampoDescricao")},
                   {QStringLiteral("CampoRegiao")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro},
                     {QStringLiteral("CampoCodigo"), QStringLiteral("Codigo"), V::Inteiro},
                     {QStringLiteral("CampoDescricao"), QStringLiteral("Descricao"), V::Texto},
                     {QStringLiteral("CampoRegiao"), QStringLiteral("Regiao_Nome"), V::Texto}},
        .MsgNaoCad = QStringLiteral("CEEM não cadastrado ou indisponível: %s"),
    });

    // Persons, companies and employees.
    t.push_back({
        .Nome = QStringLiteral("Pessoa"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoId"), QString(), V::ChaveInteira},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto}},
    });
    // The key is the person's id. The LEFT JOIN finds the person even without a PessoaJuridica
    // row, with a null CNPJ. CampoId is written from the integer key, though the row also carries
    // Id.
    t.push_back({
        .Nome = QStringLiteral("PessoaJuridica"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNomeUsual"), QStringLiteral("CampoCNPJ")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT   Pessoa.Id,   Pessoa.NomeUsual,   PessoaJuridica.CNPJ FROM Pessoa LEFT JOIN "
                              "PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id WHERE Pessoa.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoNomeUsual")}, {QStringLiteral("CampoCNPJ")}},
        .Escrever = {{QStringLiteral("CampoId"), QString(), V::ChaveInteira},
                     {QStringLiteral("CampoNomeUsual"), QStringLiteral("NomeUsual"), V::Texto},
                     {QStringLiteral("CampoCNPJ"), QStringLiteral("CNPJ"), V::CNPJ}},
    });
    // Here the key is the PessoaJuridica row's own Id, not the Pessoa_Id used by the entry above;
    // the two numbers are not interchangeable.
    t.push_back({
        .Nome = QStringLiteral("PessoaJuridica_Id"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCNPJ")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT   Id,   CNPJ FROM PessoaJuridica WHERE PessoaJuridica.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoCNPJ")}},
        .Escrever = {{QStringLiteral("CampoId"), QString(), V::ChaveInteira},
                     {QStringLiteral("CampoCNPJ"), QStringLiteral("CNPJ"), V::CNPJ}},
    });
    // The flags must agree with the columns of each statement: Id and Nome alone here, NomeUsual
    // added in the second, and ePublico as well in the third.
    t.push_back(cliente("Cliente", QStringLiteral("SELECT Id, Nome FROM Pessoa WHERE Id = :Id"), false, false));
    t.push_back(cliente("ClienteNomeUsual", QStringLiteral("SELECT Id, Nome, NomeUsual FROM Pessoa WHERE Id = :Id"),
                        true, false));
    t.push_back(cliente("ClientePublico",
                        QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaJuridica.ePublico FROM "
                                       "Pessoa LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id WHERE "
                                       "Pessoa.Id = :Id"),
                        true, true));
    t.push_back(empresa("Empresa", "", nullptr, nullptr, V::Inteiro));
    // The alias pessoaEmpresa_id keeps this id apart from Pessoa.Id in the same row, and it is the
    // name the write looks for.
    t.push_back(empresa("EmpresaPessoaEmpresa", "PessoaEmpresa.id as pessoaEmpresa_id, ", "pessoaEmpresa_id",
                        "CampoPessoaEmpresa_Id", V::Inteiro));
    // The percentage is written as V::Moeda, where the id of the entry above is written as
    // V::Inteiro.
    t.push_back(empresa("EmpresaIntermediacao", "PessoaEmpresa.PercentualIntermediacao, ", "PercentualIntermediacao",
                        "CampoPercentualIntermediacao", V::Moeda));
    t.push_back(funcionario("Funcionario", false));
    t.push_back(funcionario("FuncionarioCPF", true));
    // Searches by CodigoZVD instead of the employee's usual code, padded to six places: "42"
    // becomes "000042", and "1234567" is cut to "123456". CampoNome receives NomeUsual, not Nome.
    t.push_back({
        .Nome = QStringLiteral("FuncionarioZvd"),
        .Argumentos = {QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::EmBranco,
        .Normalizar = ZerosEsquerda(6),
        .Sql =
            QStringLiteral("SELECT Pessoa.NomeUsual FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id "
                           "= Pessoa.Id WHERE PessoaFuncionario.CodigoZVD = :Codigo"),
        .Limpar = {{QStringLiteral("CampoCodigo")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoCodigo"), QString(), V::Chave},
                     {QStringLiteral("CampoNome"), QStringLiteral("NomeUsual"), V::Texto}},
        .MsgNaoCad = MsgFuncionario,
    });
    // Finds only employees who are active and may authorise the courtesy discount; anyone else
    // gives no row, just like an unknown code. The code field gets the typed text back, and no
    // Normalizar is set for the search.
    t.push_back({
        .Nome = QStringLiteral("ResponsavelCortesia"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::Vazio,
        .Sql =
            QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome FROM Pessoa\n"
                           "JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id\n"
                           "WHERE PessoaFuncionario.AutorizaCortesiaDesconto = 1 AND PessoaFuncionario.Ativo = 1 AND "
                           "Codigo = :Codigo"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoCodigo")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), V::Inteiro},
                     {QStringLiteral("CampoCodigo"), QString(), V::TextoDigitado},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), V::Texto}},
    });
    // The table is qualified with its schema, so the search does not depend on the connection's
    // default one. The code is padded to five places, "7" being searched as "00007", and that
    // padded key is what goes back to CampoCodigo.
    t.push_back({
        .Nome = QStringLiteral("Favorecido"),
        .Argumentos = {QStringLiteral("CampoCodigo"), QStringLiteral("CampoNome")},
        .Vazio = TVazioEvento::SemDigitos,
        .Normalizar = ZerosEsquerda(5),
        .Sql = QStringLiteral("SELECT cNome FROM RoDaz.MVDQA72 WHERE cCodFav = :Codigo"),
        .Limpar = {{QStringLiteral("CampoCodigo")}, {QStringLiteral("CampoNome")}},
        .Escrever = {{QStringLiteral("CampoCodigo"), QString(), V::Chave},
                     {QStringLiteral("CampoNome"), QStringLiteral("cNome"), V::Texto}},
        .MsgNaoCad = QStringLiteral("Favorecido não cadastrado ou indisponível: %s"),
    });
    // Must run before the table is returned: EntradaEvento() keeps pointers to the elements, and a
    // later append could move them in memory.
    AcrescentarEntradasEvento2(t);
    return t;
}

} // namespace

// The complete table, for callers that go through all the entries. The first call builds it from
// the constants at the top of this unit, so it must not be called while global objects of other
// units are still being constructed.
const std::vector<TEntradaEvento>& EntradasEvento()
{
    // A function-local static is built once, even when threads make the first call together. Being
    // const, it is not resized afterwards, so references to its elements hold until the program
    // ends.
    static const std::vector<TEntradaEvento> entradas = criarEntradasEvento();
    return entradas;
}

// Finds an entry by its exact name, upper and lower case included. The reference points into the
// table of EntradasEvento(), so the caller does not own it and need not copy it.
const TEntradaEvento& EntradaEvento(const QString& Nome)
{
    // The index is made on the first call and holds pointers, not copies. Building it calls
    // EntradasEvento(), so the table is complete before the index and is destroyed after it.
    static const QHash<QString, const TEntradaEvento*> porNome = [] {
        QHash<QString, const TEntradaEvento*> h;
        // The loop variable must stay a reference: the address of a copy would dangle. Inserting a
        // name already present replaces the earlier one, so with duplicate names the later entry
        // wins, including one added by AcrescentarEntradasEvento2().
        for (const TEntradaEvento& e : EntradasEvento())
            h.insert(e.Nome, &e);
        return h;
    }();
    // For a name not in the index, value() gives a null pointer and the code falls through to the
    // exception.
    if (const TEntradaEvento* e = porNome.value(Nome))
        return *e;
    // An unknown name is a mistake in the calling code, not in what the user typed, so it raises
    // an error carrying the name instead of returning an empty entry.
    throw Exception(Format(QStringLiteral("Consulta de campo desconhecida: %s"), {Nome}));
}
