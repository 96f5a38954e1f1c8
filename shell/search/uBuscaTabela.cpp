// The table of searches of the entity-search catalogue: one entry per search, in the terms of
// TEntradaBusca.

#include "uBuscaTabelaComum.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KySessionInfo.h"
#include "uSeccionamentosLinha.h"

#include <QHash>

namespace {

using namespace TabelaBusca;

// Builds the list of searches once, on first use, and finds an entry by its name. Each entry is a
// value that describes a query (table, joins, filter, columns) and, in Preenche, which columns
// feed the fields of the chosen record. secoes, pessoas and lugares append their entries to one
// vector, which criarEntradasBusca then passes to the EntradasBusca functions for Rede, Vendas and
// Contratos. EntradasBusca keeps the result in a static const vector, and EntradaBusca indexes
// pointers into it, so the vector must be complete before the index is made. Whatever depends on
// the user or the call is left to an entry's Variar function.
const char* const JuncoesPessoa[] = {
    "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id",
    "LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id",
    "LEFT JOIN Usuarios ON Usuarios.Pessoa_id_Funcionario = Pessoa.Id",
    "LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id",
    "LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id",
};

// Appends the section searches. They share one base entry and differ in name, title and condition,
// so a column or join changed in base reaches all of them. Conditions containing %1 depend on a
// parent value given at search time; the others are fixed.
void secoes(std::vector<TEntradaBusca>& t)
{
    // The geography is a chain: Localidade gives UF, UF gives PaisRegiao, and that gives Pais, so
    // the joins must stay in this order. They are all LEFT JOINs, so a section with no locality is
    // still listed, with empty locality, state and country. In Preenche a plain name is both field
    // and column, while a pair gives the record field first and the source column second.
    const TEntradaBusca base{
        .Nome = U("Seccionamento"),
        .Registro = R_<TSeccionamento>(),
        .Tabela = U("Seccionamento"),
        .Juncoes = linhas({"LEFT JOIN Pessoa Empresa ON Empresa.Id = Seccionamento.Pessoa_Id LEFT JOIN Localidade ON "
                           "Localidade.Id = Seccionamento.Localidade_Id LEFT JOIN UF ON UF.Id = Localidade.UF_Id LEFT "
                           "JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id LEFT JOIN Pais ON Pais.Id = "
                           "PaisRegiao.Pais_Id"}),
        .ColunaSetor = U("Seccionamento.Id"),
        .Colunas =
            {C("Seccionamento.Id", ftInteger, 6, "Id").oculta(), C("Seccionamento.Codigo", ftString, 6, "Código"),
             C("Seccionamento.Nome", ftString, 30, "Nome"), C("Seccionamento.Tipo", ftString, 15, "Tipo"),
             C("Localidade.Nome", "Localidade_Nome", ftString, 20, "Localidade"),
             C("UF.Sigla", "UF", ftString, 2, "UF"), C("Pais.Nome", "Pais", ftString, 15, "País"),
             C("Seccionamento.CEEMResponsavel", ftInteger, 10, "Código CEEM Responsável"),
             C("Seccionamento.CEEM", ftInteger, 10, "Código CEEM"),
             // The CEEM of the section's newest pole link.
             C("(SELECT CONCAT(CEEM.Codigo, \" - \", CEEM.Descricao) FROM PoloSeccionamento  LEFT JOIN Polo ON "
               "Polo.Id = PoloSeccionamento.Polo_Id  LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id  WHERE "
               "PoloSeccionamento.Seccionamento_Id = Seccionamento.Id  ORDER BY PoloSeccionamento.Id DESC LIMIT 1)",
               "CEEM_Descricao", ftString, 10, "CEEM Descrição")},
        .AbreEm = U("Nome"),
        // Cidade is not written.
        .Preenche = {"Id",
                     "Codigo",
                     "Nome",
                     "Localidade_Nome",
                     "UF",
                     "Pais",
                     "CEEMResponsavel",
                     {"CEEMDsecricao", "CEEM_Descricao"}},
    };
    // The unrestricted search goes in as a copy; base itself stays unchanged for the derived
    // entries below.
    t.push_back(base);
    // The condition is a bare column used as a boolean, so sections where Administrativo is 0 or
    // NULL drop out.
    t.push_back(
        derivada(base, "SeccionamentoAdm", "Localizar seccionamento administrativo", "Seccionamento.Administrativo"));
    // Tipo is compared with the literal text, accent included; the literal has to match the stored
    // value, so renaming the type in the data means changing it here too.
    t.push_back(
        derivada(base, "SeccionamentoDep", "Localizar seccionamento depósito", "Seccionamento.Tipo = 'Depósito'"));
    // A section whose Tipo is NULL is left out as well, because in SQL a comparison of NULL with
    // <> is not true.
    t.push_back(derivada(base, "SeccionamentoEstoque", "Localizar seccionamento", "Seccionamento.Tipo <> \"Secção\""));
    // Here 'Secção' is one of the accepted types, while SeccionamentoEstoque above excludes
    // exactly that type; the two lists are independent and must be maintained separately.
    t.push_back(derivada(base, "SeccionamentoAgencia", "Localizar agência",
                         "Seccionamento.Tipo IN ('Agência','Agência de turismo','Agência terceirizada','Departamento',"
                         "'Garagem', 'Secção')"));
    // The stops of a schedule or a trip: the sections of the route points of its items.
    t.push_back(derivada(base, "SeccionamentoHorario", "Localizar seccionamento", nullptr,
                         "Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota  JOIN "
                         "HorarioItem ON HorarioItem.ComplementoRota_Id = ComplementoRota.Id  WHERE "
                         "HorarioItem.Horario_Id = %1)"));
    // Same shape as the schedule search, but through ViagemItem, with %1 compared to Viagem_Id.
    // Because IN only tests membership, a section that several items of the trip pass through
    // still gives one row, where a direct join to the items would repeat it.
    t.push_back(
        derivada(base, "SeccionamentoViagem", "Localizar seccionamento", nullptr,
                 "Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota  JOIN "
                 "ViagemItem ON ViagemItem.ComplementoRota_Id = ComplementoRota.Id  WHERE ViagemItem.Viagem_Id = "
                 "%1)"));
    // The stops of a line.
    t.push_back(derivada(base, "SeccionamentoLinha", "Localizar seccionamento", nullptr, SeccionamentosDaLinha));
    // Kept in a variable rather than pushed directly, because one more field has to be set on it
    // first.
    TEntradaBusca porCodigo =
        derivada(base, "SeccionamentoLinhaCodigo", "Localizar seccionamento", nullptr, SeccionamentosDaLinhaCodigo);
    // Must be set before the push_back, which stores a copy; a later change to porCodigo would not
    // reach the table. SeccionamentoLinha, pushed above, is a separate value and does not get this
    // flag.
    porCodigo.PaiPorCodigo = true;
    t.push_back(porCodigo);
}

// Appends the searches for people and their roles, then the small lookup tables around them. Many
// of the role searches read the same Pessoa table and are told apart by a flag column such as
// eCliente or eEmpresa, so one person can turn up in several of them. What Id means depends on the
// driving table of the entry: check its column list before reusing an Id in another search.
void pessoas(std::vector<TEntradaBusca>& t)
{
    // Turns the C strings into the list type that Juncoes takes. The order of the array is kept,
    // and all five joins hang directly from Pessoa.
    const QStringList juncoesPessoa = [] {
        QStringList l;
        for (const char* j : JuncoesPessoa)
            l << U(j);
        return l;
    }();
    // All joins are LEFT JOINs, so a person with no company, employee, user or document row is
    // still found. Telefone and RG_IE are marked oculta() but are named in Preenche, so they can't
    // be dropped as unneeded columns. Login is the reverse case: it is a column of the search but
    // fills no field of the record.
    const TEntradaBusca pessoa{
        .Nome = U("Pessoa"),
        .Registro = R_<TPessoa>(),
        .Tabela = U("Pessoa"),
        .Juncoes = juncoesPessoa,
        .Colunas = {C("Pessoa.id", "Id", ftInteger, 6),
                    C("PessoaEmpresa.Codigo", "CodigoEmpresa", ftString, 6, "Código Empresa"),
                    C("PessoaFuncionario.Codigo", "CodigoFuncionario", ftString, 6, "Código Funcionario"),
                    C("PessoaFuncionario.CodigoZVD", ftString, 10, "Código ZVD"),
                    C("Pessoa.Nome", ftString, 30, "Nome"), C("NomeUsual", ftString, 0, "Nome usual"),
                    C("Usuarios.Login", ftString, 15, "Login do usuário"), C("PessoaFisica.CPF", ftString, 14, "CPF"),
                    C("PessoaJuridica.CNPJ", ftString, 20, "CNPJ"),
                    C("IF(Pessoa.Tipo = \"Fisica\" ,PessoaFisica.RG, PessoaJuridica.InscricaoEstadual)", "RG_IE",
                      ftString, 20, "RG/IE")
                        .oculta(),
                    C("Pessoa.Telefone1", "Telefone", ftString, 15, "Telefone").oculta(),
                    C("Pessoa.eMailWeb", "Email", ftString, 25, "E-Mail")},
        .AbreEm = U("Nome"),
        .Cadastro = cadastro("ExibirPessoaNovoDlg", "mniCadPessoa"),
        // Its columns side by side, the name beside the three codes rather than at the right edge.
        .Largura = 1160,
        .Preenche = {"Id", "CodigoEmpresa", "CodigoFuncionario", "Nome", "NomeUsual", "Telefone", "CPF", "CNPJ",
                     "RG_IE", "CodigoZvd", "EMail"},
    };
    // Stored by copy before the variant below is made from the same entry, so the changes to
    // televenda don't touch it.
    t.push_back(pessoa);

    // One CPF/CNPJ column by the person's type in place of the two.
    TEntradaBusca televenda = pessoa;
    // The name is the lookup key of EntradaBusca, so a copied entry needs its own; with the old
    // name, one of the two entries could no longer be reached.
    televenda.Nome = U("PessoaTelevenda");
    // Positions count from zero: 0 is Id, 4 is Nome, 6 is Login, 7 is CPF and 8 is CNPJ. The end
    // of the range is exclusive, so 7 to 9 removes just CPF and CNPJ, and RG_IE moves from 9 to 7.
    // Adding or moving a column before CPF in pessoa means changing these numbers and the insert
    // position below.
    televenda.Colunas.erase(televenda.Colunas.begin() + 7, televenda.Colunas.begin() + 9);
    // Goes in at 7, the place CPF had, pushing RG_IE to 8; the twelve columns of pessoa become
    // eleven. A Tipo other than "Fisica", NULL included, takes the CNPJ branch.
    televenda.Colunas.insert(
        televenda.Colunas.begin() + 7,
        C("IF(Pessoa.Tipo = \"Fisica\" ,PessoaFisica.CPF, PessoaJuridica.CNPJ)", "CPF_CNPJ", ftString, 20, "CPF/CNPJ"));
    // The list is replaced as a whole because the inherited one names CPF and CNPJ, which are no
    // longer columns here. A field added to the Preenche of pessoa must be added here too.
    televenda.Preenche = {"Id",       "CodigoEmpresa", "CodigoFuncionario", "Nome", "NomeUsual", "Telefone",
                          "CPF_CNPJ", "RG_IE",         "CodigoZvd",         "EMail"};
    // Stored only now, after name, columns and fill list agree with each other.
    t.push_back(televenda);

    // The person registry opens from here only when the user may open it from the menu.
    TCadastroBusca cadPessoa = cadastro("ExibirCadPessoa", "mniCadPessoa");
    // A separate copy, so that the flag set next applies to PessoaJuridica alone and cadPessoa
    // keeps the menu rule for Cliente, Empresa, Funcionario and Fornecedor.
    TCadastroBusca cadPessoaSempre = cadPessoa;
    cadPessoaSempre.SempreOferecido = true;

    // Driven by PessoaJuridica, so Id is the key of that table and the person's key travels apart
    // as Pessoa_Id. Although Pessoa is LEFT JOINed, the filter tests its columns, so a row with no
    // matching person fails it and is not listed.
    t.push_back({
        .Nome = U("PessoaJuridica"),
        .Registro = R_<TPessoaJuridica>(),
        .Titulo = U("Pessoa jurídica"),
        .Tabela = U("PessoaJuridica"),
        .Juncoes = linhas({"LEFT JOIN Pessoa ON Pessoa.Id = PessoaJuridica.Pessoa_Id",
                           "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id"}),
        .Filtro = U("Pessoa.Tipo = \"Jurídica\" AND Pessoa.eEmpresa"),
        .Colunas = {C("PessoaJuridica.id", "Id", ftInteger, 6), C("Pessoa.id", "Pessoa_Id", ftInteger, 6),
                    C("PessoaEmpresa.Codigo", "CodigoEmpresa", ftString, 6, "Código Empresa"),
                    C("Pessoa.Nome", ftString, 30, "Nome"), C("Pessoa.NomeUsual", ftString, 30, "Nome usual"),
                    C("PessoaJuridica.CNPJ", ftString, 20, "CNPJ")},
        .AbreEm = U("Nome"),
        .Cadastro = cadPessoaSempre,
        .Preenche = {"Id", "Pessoa_Id", "CodigoEmpresa", "Nome", "NomeUsual", "CNPJ"},
    });
    // Driven by Pessoa, so Id is the person's key. Both document tables are LEFT JOINed because a
    // person normally has a row in one of them at most; the IF then picks CPF when Tipo is
    // "Fisica" and CNPJ in every other case.
    t.push_back({
        .Nome = U("Cliente"),
        .Registro = R_<TCliente>(),
        .Titulo = U("Localizar cliente"),
        .Tabela = U("Pessoa"),
        .Juncoes = linhas({"LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id LEFT JOIN PessoaJuridica ON "
                           "PessoaJuridica.Pessoa_Id = Pessoa.Id"}),
        .Filtro = U("Pessoa.eCliente"),
        .Colunas = {C("Pessoa.Id", ftInteger, 6), C("Pessoa.Nome", ftString, 40, "Nome"),
                    C("Pessoa.NomeUsual", ftString, 30, "Nome usual"),
                    C("IF(Pessoa.Tipo = \"Fisica\", PessoaFisica.CPF, PessoaJuridica.CNPJ)", "CPF_CNPJ", ftString, 20,
                      "CPF/CNPJ")},
        .AbreEm = U("Nome"),
        .Cadastro = cadPessoa,
        .Preenche = {"Id", "Nome", "NomeUsual", "CPF_CNPJ"},
    });
    // Id is Pessoa.Id, while the alias Pessoa_Id carries PessoaEmpresa.Id, unlike PessoaJuridica
    // above, where Pessoa_Id is the person's key. A person flagged eEmpresa but with no
    // PessoaEmpresa row is still listed, with an empty code and Pessoa_Id.
    t.push_back({
        .Nome = U("Empresa"),
        .Registro = R_<TEmpresa>(),
        .Titulo = U("Localizar empresa"),
        .Tabela = U("Pessoa"),
        .Juncoes = linhas({"LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id"}),
        .Filtro = U("Pessoa.eEmpresa"),
        .Colunas = {C("Pessoa.Id", ftInteger, 6), C("PessoaEmpresa.Id", "Pessoa_Id", ftInteger, 6, "Pessoa Id"),
                    C("PessoaEmpresa.Codigo", ftString, 6, "Código"), C("Pessoa.Nome", ftString, 40, "Nome"),
                    C("Pessoa.NomeUsual", ftString, 30, "Nome Usual"),
                    C("PessoaEmpresa.PercentualIntermediacao", ftCurrency, 15, "Intermediação").oculta()},
        .AbreEm = U("Nome"),
        .Cadastro = cadPessoa,
        .Preenche = {"Id", "Pessoa_Id", "Codigo", "Nome", "NomeUsual"},
    });
    // PessoaFuncionario is an inner join: a person flagged eFuncionario but with no employee row
    // is not found, whereas a missing PessoaFisica only leaves CPF empty. Employees who have left
    // are not filtered out; the Ativo column tells them apart, and shows 'Não' for a NULL flag as
    // well.
    t.push_back({
        .Nome = U("Funcionario"),
        .Registro = R_<TFuncionario>(),
        .Titulo = U("Localizar funcionário"),
        .Tabela = U("Pessoa"),
        .Juncoes = linhas({"JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id",
                           "LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"}),
        .Filtro = U("Pessoa.eFuncionario"),
        .Colunas = {C("Pessoa.Id", ftInteger, 6),
                    C("PessoaFuncionario.Id", "PessoaFuncionario_Id", ftString, 8).oculta(),
                    C("PessoaFuncionario.Codigo", ftString, 8, "Código"),
                    C("PessoaFuncionario.CodigoZVD", ftString, 8, "Código ZVD"), C("Pessoa.Nome", ftString, 40, "Nome"),
                    C("Pessoa.NomeUsual", ftString, 30, "Nome usual"), C("PessoaFisica.CPF", ftString, 14, "CPF"),
                    C("PessoaFuncionario.Admissao", ftDate, 0, "Admissão"),
                    C("IF(PessoaFuncionario.Ativo, 'Sim', 'Não')", "Ativo", ftString, 0, "Ativo?")},
        .AbreEm = U("Nome"),
        .Cadastro = cadPessoa,
        .Preenche = {"Id", "PessoaFuncionario_Id", "Codigo", "CodigoZVD", "Nome", "NomeUsual", "CPF"},
    });
    // Needs no joins, since the flag, name and usual name are all columns of Pessoa.
    t.push_back({
        .Nome = U("Fornecedor"),
        .Registro = R_<TFornecedor>(),
        .Titulo = U("Localizar fornecedor"),
        .Tabela = U("Pessoa"),
        .Filtro = U("Pessoa.eFornecedor"),
        .Colunas = {C("Pessoa.Id", ftInteger, 6), C("Pessoa.Nome", ftString, 40, "Nome"),
                    C("Pessoa.NomeUsual", ftString, 30, "Nome usual")},
        .AbreEm = U("Nome"),
        .Cadastro = cadPessoa,
        .Preenche = {"Id", "Nome", "NomeUsual"},
    });
    // Starts from Usuarios instead of Pessoa, yet fills the same record type as Funcionario, with
    // Id again being the person's key. There is no filter and the joins are LEFT JOINs, so a user
    // linked to no person is not excluded and has NULL in the Pessoa columns.
    t.push_back({
        .Nome = U("AgenteDeVendas"),
        .Registro = R_<TFuncionario>(),
        .Titulo = U("Localizar agente de vendas"),
        .Tabela = U("Usuarios"),
        .Juncoes = linhas({"LEFT JOIN Pessoa ON Pessoa.Id = Usuarios.Pessoa_Id_Funcionario",
                           "LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id",
                           "LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"}),
        .Colunas = {C("Pessoa.Id", ftInteger, 10, "Ident."),
                    C("PessoaFuncionario.Codigo", ftString, 16, "Código funcionário"),
                    C("PessoaFuncionario.CodigoZVD", ftString, 14, "Código Tramela"),
                    C("UPPER(Pessoa.Nome)", "Nome", ftString, 40, "Nome"),
                    C("UPPER(Pessoa.NomeUsual)", "NomeUsual", ftString, 30, "Nome usual"),
                    C("PessoaFisica.CPF", ftString, 14, "CPF"),
                    C("IF(PessoaFuncionario.Ativo, 'Sim', 'Não')", "Ativo", ftString, 15, "Funcionário ativo?")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Codigo", "CodigoZVD", "Nome", "NomeUsual", "CPF"},
        // A partner's user shows and fills the partner code in place of the register code.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // Without the option the entry stays as declared. The table is const, so the entry
                // received here has to be a modifiable copy, and what is changed in it does not
                // carry over to the next search.
                if (!c.Opcao)
                    return;
                // Index 2 is the CodigoZVD column, after Id at 0 and Codigo at 1. Inserting a
                // column ahead of it would make this line overwrite the wrong one.
                e.Colunas[2] = C("Usuarios.CodigoParceiro", ftString, 14, "Código Parceiro");
                // Index 2 of Preenche is CodigoZVD as well, but that list is ordered on its own
                // and must be checked separately. The pair keeps CodigoZVD as the record field and
                // reads it from CodigoParceiro; with the plain name left in place, the fill would
                // refer to a column that has just been replaced.
                e.Preenche[2] = {"CodigoZVD", "CodigoParceiro"};
            },
    });
    // Usuarios holds both users and profiles, and with no filter both are listed; Tipo shows
    // "Usuario" for "U" and "Perfil" for anything else. The key column is IdUser, given the alias
    // Id so that the fill list can use the usual name.
    t.push_back({
        .Nome = U("Usuario"),
        .Registro = R_<TUsuario>(),
        .Titulo = U("Localizar usuário"),
        .Tabela = U("Usuarios"),
        .Colunas = {C("IdUser", "Id", ftInteger, 8, "Id"), C("Login", ftString, 20, "Login"),
                    C("Nome", ftString, 30, "Nome"),
                    C("IF(Usuarios.Tipo= \"U\", \"Usuario\", \"Perfil\")", "Tipo", ftString, 10, "Tipo")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Login", "Nome", "Tipo"},
    });
    // Id is the person's key, not IdUser, even though the record type is TUsuario as in the
    // Usuario search. Both joins are inner, so permissions of a user with no linked person do not
    // appear.
    t.push_back({
        .Nome = U("PermissaoUsuario"),
        .Registro = R_<TUsuario>(),
        .Titulo = U("Localizar pessoa"),
        .Tabela = U("Permissoes"),
        .Juncoes = linhas({"JOIN Usuarios ON Usuarios.IdUser = Permissoes.IdUser JOIN Pessoa ON Pessoa.Id = "
                           "Usuarios.Pessoa_Id_Funcionario"}),
        .Ordem = U("Pessoa.Nome"),
        .Colunas = {C("Pessoa.Id", ftInteger, 8, "Código"), C("Pessoa.Nome", ftString, 50, "Nome")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome"},
    });
    // The two tables are listed with a comma and have no join condition here. Variar must
    // therefore always run: it either drops the second table or supplies the condition that links
    // them.
    t.push_back({
        .Nome = U("PerfilUsuario"),
        .Registro = R_<TPerfilUsuario>(),
        .Titulo = U("Localizar perfil de usuário"),
        .Tabela = U("Usuarios, UsuariosPerfisDelegaveis"),
        .Colunas = {C("IdUser", "Id", ftInteger, 8, "Id"), C("Nome", ftString, 40, "Nome")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome"},
        // Every active profile for a user allowed every profile; otherwise only the profiles the
        // user may delegate, active or not.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca&) {
                // Asked each time Variar runs, not when the table is built. The table is built
                // once and then reused, so a permission read at that point would stay fixed for
                // the life of the program.
                if (DM->ActionList.Permitido("actNaoRestringirPerfilDelegavel")) {
                    // The delegation table has to go in this branch: the filter below doesn't
                    // mention it, so each profile would be repeated for every delegation row. With
                    // 5 profiles and 40 delegations that would be 200 rows.
                    e.Tabela = U("Usuarios");
                    e.Filtro = U("Usuarios.Tipo = \"P\" AND Usuarios.Ativo = 1");
                } else {
                    // The first condition links the two tables and the second keeps the
                    // delegations of the current user. The id is read as an integer and written
                    // back with QString::number, so it needs no quotes in the SQL. Tipo and Ativo
                    // are not tested in this branch.
                    e.Filtro = U("Usuarios.idUser = UsuariosPerfisDelegaveis.Perfil_id AND "
                                 "UsuariosPerfisDelegaveis.Usuario_id = ")
                               + QString::number(GetSession().GetAsInteger(U("Usuario_id")));
                }
            },
    });
    // Unlike PerfilUsuario, the filter is fixed: all profiles are listed, inactive ones too,
    // whatever the user may delegate.
    t.push_back({
        .Nome = U("Perfis"),
        .Registro = R_<TPerfis>(),
        .Titulo = U("Localizar perfil de usuário"),
        .Tabela = U("Usuarios"),
        .Filtro = U("Tipo = \"P\""),
        .Colunas = {C("IdUser", "Id", ftInteger, 8, "Id"), C("Nome", ftString, 40, "Nome")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome"},
    });
    // Telefone falls back to Telefone3 only when Telefone1 is NULL; an empty string counts as a
    // value and is kept. Situacao is the status row with the highest Id, so a pass with no status
    // row shows NULL instead of disappearing. AbreEm holds the heading of a column, here "Ident.",
    // and not its field name Id.
    t.push_back({
        .Nome = U("PessoaPasse"),
        .Registro = R_<TPessoaPasse>(),
        .Titulo = U("Localizar passe"),
        .Tabela = U("PessoaPasse"),
        .Juncoes = linhas({" JOIN Pessoa Beneficiario ON Beneficiario.Id = PessoaPasse.Pessoa_Id_Beneficiario "}),
        .Colunas =
            {C("PessoaPasse.Id", ftInteger, 6, "Ident."), C("PessoaPasse.Numero", ftString, 10, "Número"),
             C("PessoaPasse.Tipo", ftString, 10, "Tipo"), C("Beneficiario.Nome", ftString, 33, "Beneficiário"),
             C("IFNULL(Beneficiario.Telefone1, Beneficiario.Telefone3)", "Telefone", ftString, 12, "Telefone"),
             C("(SELECT PessoaPasseSituacao.Situacao FROM PessoaPasseSituacao  WHERE "
               "PessoaPasseSituacao.PessoaPasse_Id = PessoaPasse.Id  ORDER BY PessoaPasseSituacao.Id DESC LIMIT 1)",
               "Situacao", ftString, 10, "Situação"),
             C("IF(PessoaPasse.Confirmado, 'Sim', 'Não')", "Confirmado", ftString, 3, "Confirmado")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id", {"NomeCompleto", "Nome"}, "Telefone", "Numero", "Situacao", "Tipo"},
        // Checking the validity: only passes with a period that was not cancelled, once per period.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // The assignment replaces the whole join list, so the beneficiary join has to be
                // repeated in it; Beneficiario.Nome and the phone columns depend on that alias. As
                // an example, a pass with three periods, one of them cancelled, gives two rows,
                // and a pass whose periods were all cancelled gives none.
                if (c.Opcao)
                    e.Juncoes = linhas(
                        {" JOIN Pessoa Beneficiario ON Beneficiario.Id = PessoaPasse.Pessoa_Id_Beneficiario  JOIN "
                         "PessoaPasseVigencia ON PessoaPasseVigencia.PessoaPasse_Id = PessoaPasse.Id  JOIN Vigencia ON "
                         "Vigencia.Id = PessoaPasseVigencia.Vigencia_Id AND    NOT EXISTS(SELECT * FROM VigenciaCancel "
                         "WHERE Vigencia_Id = Vigencia.Id) "});
            },
    });
    // Only Id is filled, so the name and document columns serve just to recognise the row. AbreEm
    // says "Cliente" because that is the heading given to Pessoa_Nome, so changing the heading
    // means changing both.
    t.push_back({
        .Nome = U("PessoaAntifraude"),
        .Registro = R_<TPessoaAntifraude>(),
        .Titulo = U("Localizar pessoa registrada"),
        .Tabela = U("PessoaAntifraude"),
        .Juncoes = linhas({"JOIN Pessoa ON Pessoa.Id = PessoaAntifraude.Pessoa_Id LEFT JOIN PessoaFisica ON "
                           "PessoaFisica.Pessoa_Id = Pessoa.Id LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = "
                           "Pessoa.Id"}),
        .Colunas = {C("PessoaAntifraude.Id", ftInteger, 6, "Id"),
                    C("Pessoa.Nome", "Pessoa_Nome", ftString, 40, "Cliente"),
                    C("IF(Pessoa.Tipo = \"Fisica\" ,PessoaFisica.CPF, PessoaJuridica.CNPJ)", "CPF_CNPJ", ftString, 14,
                      "CPF/CNPJ")},
        .AbreEm = U("Cliente"),
        .Preenche = {"Id"},
    });
    // CPF and CNPJ stay as two columns here, unlike the single CPF_CNPJ of PessoaAntifraude. Both
    // tables are LEFT JOINed, so a missing document row leaves its column empty without hiding the
    // entry. Only Id goes to the record.
    t.push_back({
        .Nome = U("Negativacao"),
        .Registro = R_<TNegativacao>(),
        .Titulo = U("Localizar negativação"),
        .Tabela = U("Negativacao"),
        .Juncoes = linhas({"JOIN Pessoa ON Pessoa.Id = Negativacao.Pessoa_Id LEFT JOIN PessoaFisica ON "
                           "PessoaFisica.Pessoa_Id = Pessoa.Id LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = "
                           "Pessoa.Id"}),
        .Colunas = {C("Negativacao.Id", ftInteger, 6, "Id"), C("Pessoa.Nome", "Pessoa_Nome", ftString, 40, "Cliente"),
                    C("PessoaFisica.CPF", ftString, 14, "CPF"), C("PessoaJuridica.CNPJ", ftString, 20, "CNPJ"),
                    C("IF(Negativacao.Confirmada ,\"SIM\", \"NÃO\")", "Confirmada", ftString, 8, "Confirmada")},
        .AbreEm = U("Cliente"),
        .Preenche = {"Id"},
    });
    // Both joins are inner, so a wallet whose holder has no PessoaFisica row is not listed. Status
    // is read from the situation row with the highest ID, and is NULL for a wallet that has none
    // yet.
    t.push_back({
        .Nome = U("CarteiraDigital"),
        .Registro = R_<TCarteiraDigital>(),
        .Titulo = U("Localizar carteira digital"),
        .Tabela = U("CarteiraDigital"),
        .Juncoes = linhas({"JOIN Pessoa ON Pessoa.Id = CarteiraDigital.Pessoa_Id",
                           "JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"}),
        .Colunas = {C("CarteiraDigital.Id", ftInteger, 7, "Ident."),
                    C("Pessoa.Nome", "Pessoa_Nome", ftString, 25, "Pessoa Nome"),
                    C("PessoaFisica.CPF", "Pessoa_CPF", ftString, 18, "CPF"),
                    C("(SELECT CarteiraDigitalSituacao.Situacao FROM CarteiraDigitalSituacao   WHERE "
                      "CarteiraDigitalSituacao.CarteiraDigital_Id = CarteiraDigital.Id   ORDER BY ID DESC LIMIT 1)",
                      "Status", ftString, 10, "Status")},
        .AbreEm = U("Pessoa Nome"),
        .Preenche = {"Id"},
    });
    // Written out in full because it has two text columns, while the tabelaSimples calls below
    // name a single one.
    t.push_back({
        .Nome = U("EntidadeEstudantil"),
        .Registro = R_<TEntidadeEstudantil>(),
        .Titulo = U("Localizar entidade estudantil"),
        .Tabela = U("EntidadeEstudantil"),
        .Colunas = {C("EntidadeEstudantil.Id", ftInteger, 6, "Id"), C("EntidadeEstudantil.Nome", ftString, 50, "Nome"),
                    C("EntidadeEstudantil.NomeUsual", ftString, 10, "Nome usual")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome", "NomeUsual"},
    });
    // The search name and the table differ here: code asks for "ClassificacaoCliente", while the
    // rows come from PessoaClassificacaoCliente. Renaming one does not require renaming the other.
    t.push_back(tabelaSimples("ClassificacaoCliente", R_<TClassificacaoCliente>(), "Localizar classificação de cliente",
                              "PessoaClassificacaoCliente", "Descricao", "Descrição",
                              cadastro("ExibirCadClassificacaoCliente", "mnicrClassificao")));
    // The text column is Nome here, not Descricao as in the lookup tables that follow.
    t.push_back(tabelaSimples("Profissao", R_<TProfissao>(), "Localizar profissão", "Profissao", "Nome", nullptr,
                              cadastro("ExibirCadTabelaProfissao", "mniCadProfissao")));
    t.push_back(tabelaSimples("RamoAtividade", R_<TRamoAtividade>(), "Localizar ramo de atividade", "RamoAtividade",
                              "Descricao", "Descrição",
                              cadastro("ExibirCadTabelaRamoAtividade", "mniCadRamoAtividade")));
    t.push_back(tabelaSimples("Funcao", R_<TFuncao>(), "Localizar cargo/função", "Funcao", "Descricao", "Descrição",
                              cadastro("ExibirCadTabelaFuncao", "mniCadFuncao")));
    t.push_back(tabelaSimples("Area", R_<TArea>(), "Localizar área", "Area", "Descricao", "Descrição",
                              cadastro("ExibirCadTabelaArea", "mniAreas")));
    t.push_back(tabelaSimples("Departamento", R_<TDepartamento>(), "Localizar departamento", "Departamento",
                              "Descricao", "Descrição", cadastro("ExibirCadTabelaDepartamento", "mniCadDepartamento")));
    // The document types' registry opens only when its menu item allows it too.
    TEntradaBusca tipoDocumento =
        tabelaSimples("TipoDocumento", R_<TTipoDocumento>(), "Localizar tipo de documento", "TipoDocumento",
                      "Descricao", "Descrição", cadastro("ExibirCadTipoDocumento", "mniTipoDoctoPagto"));
    // Added after the helper call, which is given no filter, and before the copy is stored.
    // Inactive document types therefore can't be chosen; the lookup tables above get no such
    // condition here.
    tipoDocumento.Filtro = U("Ativo = 1");
    t.push_back(tipoDocumento);
}

// Appends the geographic searches: countries, regions, states, localities, districts, streets and
// postal units. Some exist twice, once over the whole table and once limited to a parent locality
// or country through a %1 condition. In the searches over link tables, Id is the key of the link
// row, and the district or street has its own separate key column.
void lugares(std::vector<TEntradaBusca>& t)
{
    // Columns can go unqualified because a single table is read. Joining another table that has an
    // Id, Sigla or Nome would make them ambiguous, and they would then need the table prefix.
    TEntradaBusca pais{
        .Nome = U("Pais"),
        .Registro = R_<TPais>(),
        .Titulo = U("Localizar país"),
        .Tabela = U("Pais"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Sigla", ftString), C("Nome", ftString)},
        .AbreEm = U("Nome"),
        .Cadastro = cadastro("ExibirCadPais", "mnicdPais"),
        .Preenche = {"Id", "Sigla", "Nome"},
    };
    t.push_back(pais);
    // Kept in a variable because PaisRegiao is derived from it. That search still lists rows of
    // Regiao, so its Id is the region's key and not the key of the PaisRegiao link table it
    // consults.
    const TEntradaBusca regiao = tabelaSimples("Regiao", R_<TRegiao>(), "Localizar região", "Regiao", "Nome", nullptr);
    t.push_back(regiao);
    // The regions of one country.
    t.push_back(derivada(regiao, "PaisRegiao", "Localizar região", nullptr,
                         "Regiao.Id IN (SELECT Regiao_Id FROM PaisRegiao WHERE Pais_Id = %1)"));
    // A state can reach its country and region through PaisRegiao or through its own columns;
    // IFNULL takes the link first and falls back to UF. With PaisRegiao_Id NULL and UF.Pais_Id 1,
    // for example, Pais 1 is joined. PaisRegiao must come first, since the two later joins use its
    // columns. ICMSSaida is hidden but still fills the record.
    t.push_back({
        .Nome = U("UF"),
        .Registro = R_<TUF>(),
        .Titulo = U("Localizar unidade federativa"),
        .Tabela = U("UF"),
        .Juncoes = linhas({"LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id LEFT JOIN Pais ON Pais.Id = "
                           "IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id) LEFT JOIN Regiao ON Regiao.Id = "
                           "IFNULL(PaisRegiao.Regiao_Id, UF.Regiao_Id)"}),
        .Colunas = {C("UF.Id", ftInteger, 0, "Id").oculta(), C("UF.Sigla", ftString, 5, "Sigla"),
                    C("UF.Nome", ftString, 30, "Nome"), C("Pais.Nome", "Pais", ftString, 30, "País"),
                    C("ICMSSaida", ftCurrency).oculta()},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "ICMSSaida", "Sigla", "Nome", "Pais"},
    });
    // The inner joins require the full chain up to the country, so a locality whose state has no
    // PaisRegiao row is missing here, although the UF search does list that state. LocalidadeCEP
    // can multiply rows: a locality with three CEPs appears three times, each with its own CEP and
    // LocalidadeCEP_Id, and one with none appears once with both empty.
    t.push_back({
        .Nome = U("Localidade"),
        .Registro = R_<TLocalidade>(),
        .Titulo = U("Localizar localidade"),
        .Tabela = U("Localidade"),
        .Juncoes =
            linhas({"JOIN UF ON UF.Id = Localidade.UF_Id JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id JOIN "
                    "Pais ON Pais.Id = PaisRegiao.Pais_Id LEFT JOIN LocalidadeCEP ON LocalidadeCEP.Localidade_Id = "
                    "Localidade.Id"}),
        .Colunas = {C("Localidade.Id", ftInteger, 6, "Id"), C("Localidade.Nome", ftString, 40, "Nome"),
                    C("Localidade.CodigoIBGE", "IBGE", ftString, 10, "IBGE"),
                    C("LocalidadeCEP.CEP", ftString, 10, "CEP"),
                    C("LocalidadeCEP.Id", "LocalidadeCEP_Id", ftInteger, 8, "LocalidadeCEP_Id").oculta(),
                    C("UF.Sigla", "UF_Sigla", ftString, 2, "UF"), C("UF.Nome", "UF_Nome", ftString, 15, "UF nome"),
                    C("UF.CodigoIBGE", "UF_IBGE", ftString, 12, "UF IBGE"),
                    C("Pais.Nome", "Pais_Nome", ftString, 20, "País")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome", "IBGE", "UF_Sigla", "UF_Nome", "UF_IBGE", "Pais_Nome", "CEP", "LocalidadeCEP_Id"},
    });
    // The abbreviated name is declared with width 0, yet it is part of the fill list, so it must
    // stay among the columns.
    t.push_back({
        .Nome = U("Bairro"),
        .Registro = R_<TBairro>(),
        .Titulo = U("Localizar bairro"),
        .Tabela = U("Bairro"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Nome", ftString, 40, "Nome"),
                    C("NomeAbreviado", ftString, 0, "Nome abreviado")},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Nome", "NomeAbreviado"},
    });
    t.push_back(tabelaSimples("Logradouro", R_<TLogradouro>(), "Localizar logradouro", "Logradouro", "Nome", nullptr));
    t.push_back(tabelaSimples("TipoLogradouro", R_<TTipoLogradouro>(), "Localizar tipo logradouro", "TipoLogradouro",
                              "Descricao", nullptr));

    // Shared by the two district searches below, so they can't drift apart in how a link row finds
    // its district and locality. Both joins are inner: a link row lacking either one is not
    // listed.
    const QStringList juncoesBairro =
        linhas({"JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id JOIN Localidade ON "
                "Localidade.Id = LocalidadeBairro.Localidade_Id"});
    // Lists the links of all localities, which is why the locality column matters here: the same
    // district name can occur in several of them. Id is the link's key, and Bairro_Id, hidden but
    // filled, is the district's.
    t.push_back({
        .Nome = U("LocalidadeBairro"),
        .Registro = R_<TLocalidadeBairro>(),
        .Titulo = U("Localidade bairro"),
        .Tabela = U("LocalidadeBairro"),
        .Juncoes = juncoesBairro,
        .Colunas = {C("LocalidadeBairro.Id", ftInteger, 6, "Id").oculta(),
                    C("Bairro.Nome", "Bairro_Nome", ftString, 30, "Nome"),
                    C("Localidade.Nome", "Localidade", ftString, 30, "Localidade"),
                    C("LocalidadeBairro.Bairro_Id", ftInteger, 6, "Bairro_Id").oculta()},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Bairro_Id", "Bairro_Nome"},
    });
    // Limited to one locality, whose id takes the place of %1. It fills the same fields as the
    // search above, so the same record type serves both. The name column is headed "Bairro" here
    // instead of "Nome", and AbreEm changes with it.
    t.push_back({
        .Nome = U("LocalidadeBairroPorLocalidade"),
        .Registro = R_<TLocalidadeBairro>(),
        .Titulo = U("Localidade bairro por localidade"),
        .Tabela = U("LocalidadeBairro"),
        .Juncoes = juncoesBairro,
        .FiltroPai = U("LocalidadeBairro.Localidade_Id = %1"),
        .Colunas = {C("LocalidadeBairro.Id", ftInteger, 6, "Id").oculta(),
                    C("Bairro.Nome", "Bairro_Nome", ftString, 30, "Bairro"),
                    C("Localidade.Nome", "Localidade_Nome", ftString, 30, "Localidade"),
                    C("LocalidadeBairro.Bairro_Id", ftInteger, 6, "Bairro_Id").oculta()},
        .AbreEm = U("Bairro"),
        .Preenche = {"Id", "Bairro_Id", "Bairro_Nome"},
    });
    // Kept as a constant so that the version limited to a locality can be derived from it. Id
    // identifies the link between street and locality, and Logradouro_Id the street itself.
    const TEntradaBusca logradouro{
        .Nome = U("LocalidadeLogradouro"),
        .Registro = R_<TLocalidadeLogradouro>(),
        .Titulo = U("Localidade logradouro"),
        .Tabela = U("LocalidadeLogradouro"),
        .Juncoes = linhas({"JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id JOIN Localidade ON "
                           "Localidade.Id = LocalidadeLogradouro.Localidade_Id"}),
        .Colunas = {C("LocalidadeLogradouro.Id", ftInteger, 6, "Id").oculta(),
                    C("Logradouro.Nome", "Logradouro_Nome", ftString, 30, "Nome"),
                    C("Localidade.Nome", "Localidade_Nome", ftString, 30, "Localidade"),
                    C("Logradouro.Id", "Logradouro_Id", ftInteger, 6, "Logradouro_Id").oculta()},
        .AbreEm = U("Nome"),
        .Preenche = {"Id", "Logradouro_Id", "Logradouro_Nome"},
    };
    t.push_back(logradouro);
    // Adds only the condition on the parent locality; the entry stored just before, from the same
    // source, remains unrestricted.
    t.push_back(derivada(logradouro, "LocalidadeLogradouroPorLocalidade", "Localidade logradouro", nullptr,
                         "LocalidadeLogradouro.Localidade_Id = %1"));
    // The CEP comes from the street link itself, not from LocalidadeCEP as in the Localidade
    // search. All joins are inner, so a street with no TipoLogradouro, or in a state with no
    // PaisRegiao, is not listed. Street type, locality, state and country are there to tell
    // similar rows apart and are not copied to the record.
    t.push_back({
        .Nome = U("LocalidadeLogradouroCEP"),
        .Registro = R_<TLocalidadeLogradouro>(),
        .Titulo = U("Localidade logradouro CEP"),
        .Tabela = U("LocalidadeLogradouro"),
        .Juncoes =
            linhas({"JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouro.TipoLogradouro_Id JOIN "
                    "Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id JOIN Localidade ON "
                    "Localidade.Id = LocalidadeLogradouro.Localidade_Id JOIN UF ON UF.Id = Localidade.UF_Id JOIN "
                    "PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id"}),
        .FiltroPai = U("LocalidadeLogradouro.Localidade_Id = %1"),
        .Colunas = {C("LocalidadeLogradouro.Id", ftInteger, 6, "Id").oculta(),
                    C("TipoLogradouro.Descricao", "TipoLogradouro_Nome", ftString, 20, "Tipo Logradouro"),
                    C("Logradouro.Nome", "Logradouro_Nome", ftString, 30, "Logradouro"),
                    C("LocalidadeLogradouro.Complemento", "Logradouro_Complemento", ftString, 30, "Complemento"),
                    C("LocalidadeLogradouro.CEP", "Logradouro_CEP", ftString, 8, "CEP"),
                    C("Localidade.Nome", "Localidade_Nome", ftString, 30, "Localidade"),
                    C("UF.Sigla", "UF_Sigla", ftString, 2, "UF"), C("Pais.Nome", "Pais_Nome", ftString, 15, "País"),
                    C("Logradouro.Id", "Logradouro_Id", ftInteger, 6, "Logradouro_Id").oculta()},
        .AbreEm = U("Logradouro"),
        .Preenche = {"Id", "Logradouro_Id", "Logradouro_Nome", "Logradouro_Complemento", "Logradouro_CEP"},
    });
    t.push_back(tabelaSimples("CaixaPostalComunitaria", R_<TCaixaPostalComunitaria>(),
                              "Localizar caixa postal comunitária", "CaixaPostalComunitaria", "Nome", nullptr));
    t.push_back(tabelaSimples("GrandeUsuarioCEP", R_<TGrandeUsuarioCEP>(), "Localizar grande usuário CEP",
                              "GrandeusuarioCEP", "Nome", nullptr));
    t.push_back(tabelaSimples("UnidadeOperacionalCEP", R_<TUnidadeOperacionalCEP>(),
                              "Localizar unidade operacional CEP", "UnidadeOperacionalCEP", "Nome", nullptr));
}

// Puts the whole table together in a local vector. Appending can move the elements in memory, so
// no pointer or reference to an entry may be kept until this function has returned.
std::vector<TEntradaBusca> criarEntradasBusca()
{
    std::vector<TEntradaBusca> t;
    secoes(t);
    pessoas(t);
    lugares(t);
    EntradasBuscaRede(t);
    EntradasBuscaVendas(t);
    EntradasBuscaContratos(t);
    return t;
}

} // namespace

// Gives access to the one shared table. Callers get a const reference, so an entry that must be
// adapted to a call has to be copied first.
const std::vector<TEntradaBusca>& EntradasBusca()
{
    // Built on the first call and not at program start; C++ guarantees that this initialization
    // runs once even if several threads arrive together. The vector doesn't change afterwards,
    // which keeps the addresses of its entries valid for the index in EntradaBusca.
    static const std::vector<TEntradaBusca> entradas = criarEntradasBusca();
    return entradas;
}

// Finds an entry by its exact name, upper and lower case included. The reference returned points
// into the shared table and stays valid for as long as that table exists.
const TEntradaBusca& EntradaBusca(const QString& Nome)
{
    // The index is made once, and calling EntradasBusca inside the lambda makes sure the table is
    // built first. It stores addresses, not copies. If two entries had the same name, insert would
    // replace the earlier one: the last would be found here, while both would remain in the
    // vector.
    static const QHash<QString, const TEntradaBusca*> porNome = [] {
        QHash<QString, const TEntradaBusca*> h;
        for (const TEntradaBusca& e : EntradasBusca())
            h.insert(e.Nome, &e);
        return h;
    }();
    // For an absent key, value returns a default-constructed pointer, which is null, so an unknown
    // name falls through to the exception.
    if (const TEntradaBusca* e = porNome.value(Nome))
        return *e;
    // A reference can't express "not found", so an unknown name, an empty one included, ends in an
    // exception that quotes it.
    throw Exception(Format(QStringLiteral("Busca desconhecida: %s"), {Nome}));
}
