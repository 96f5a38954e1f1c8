// The searches of the contracts, finance, printed-form stock and administration: their entries of the search table and
// the catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

#include "DataModule.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"

using namespace TabelaBusca;

namespace {

// The agents' shipments of a user who may not see the others': only those the user's own person sent.
QString condicaoAgenteOrigem()
{
    // The right is read each time the search runs, because this function is called from the
    // entries' Variar. An empty result means no restriction at all, and it also spares the query
    // below.
    if (DM->ActionList.Permitido("actNaoRestringirUsuario"))
        return QString();
    // A shipment records the sender as a person, while the session only knows the user, so the
    // user's id is first translated through Usuarios.Pessoa_Id_Funcionario into the id of that
    // person.
    const int pessoa = KyScalar(DM->Connection, U(R"(
        SELECT Pessoa.Id
          FROM Pessoa
          JOIN Usuarios ON Usuarios.Pessoa_Id_Funcionario = Pessoa.Id
         WHERE Usuarios.IdUser = :IdUser)"),
                                {{"IdUser", GetSession().GetAsInteger("Usuario_Id")}})
                           .toInt();
    // The id goes in as a plain decimal number, so person 42 gives
    // "RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem = 42". The column belongs to the shipment table
    // itself, so the condition needs none of the entry's joins.
    return U("RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem = ") + QString::number(pessoa);
}

// A derived table of the people who are employees: the inner join leaves out a person without a
// PessoaFuncionario row. It carries no alias here because one statement may use it twice, once for
// each end of a shipment; juncaoAgente adds the alias.
const char* const AgenteFuncionario = "(SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.NomeUsual FROM Pessoa "
                                      "JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id)";

// Joins the employees under the given alias on one of the shipment's person columns. With
// "AgenteOrigem" and "Pessoa_Id_AgenteOrigem" it ends in "AS AgenteOrigem ON AgenteOrigem.Id =
// RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem". It is an inner join, so a shipment whose agent is
// not an employee is not listed. The text has no blank at either end; whoever strings several
// joins together must put one between them.
QString juncaoAgente(const char* alias, const char* coluna)
{
    return U("JOIN ") + U(AgenteFuncionario) + U(" AS ") + U(alias) + U(" ON ") + U(alias)
           + U(".Id = RemessaEstoqueAgente.") + U(coluna);
}

// The time stands in a column of its own beside the date. The format cuts the seconds, so 14:05:33
// shows as 14:05, which fills the width of 5; "nn" stands for the minutes in this notation, where
// "mm" would be the month.
TColunaBusca hora(const char* origem)
{
    return C(origem, ftTime, 5, "Hora").formato(U("hh:nn")).naoPesquisavel();
}

// The yes/no column of the stock movements' Confirmada flag. The flag is turned into text by the
// database, and a null flag reads "Não", since IF takes null as false.
TColunaBusca confirmada(const char* tabela)
{
    TColunaBusca c = C("Confirmada", ftString, 3, "Confirmada?").naoPesquisavel();
    // The origin is set after the column is built because it depends on the table. For
    // RemessaMalote it becomes IF(RemessaMalote.Confirmada, "Sim", "Não"); the table name is
    // needed, as a joined table could have a column of the same name.
    c.Origem = U("IF(%1.Confirmada, \"Sim\", \"Não\")").arg(U(tabela));
    return c;
}

// The caller writes the whole IF expression; nothing is wrapped around it here. The column is
// text, because what reaches the grid is "Sim" or "Não" and not the flag, and a comparison on this
// column must therefore be made with those words.
TColunaBusca simNao(const char* expressao, const char* nome, int largura, const char* rotulo)
{
    return C(expressao, nome, ftString, largura, rotulo);
}

// Appends the entries of contracts, their templates, receivables, invoices, requisitions and
// vouchers. The initialisers name the fields of TEntradaBusca, and C++ wants them in the order of
// the struct's declaration, so a field added to an entry must go in its place, for instance Filtro
// after Juncoes and before Colunas.
void contratos(std::vector<TEntradaBusca>& t)
{
    // The type and status conditions come in the caller's filter.
    t.push_back({
        .Nome = U("Contrato"),
        .Registro = R_<TContrato>(),
        .Titulo = U("Localizar contrato"),
        .Tabela = U("Contrato"),
        .Juncoes =
            linhas({"LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa",
                    "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.ID",
                    "LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel",
                    "LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"}),
        .ColunaSetor = U("Contrato.Seccionamento_Id_Responsavel"),
        .SempreRestringir = true,
        .Colunas = {C("Contrato.Id", ftInteger, 8, "Id"), C("Contrato.Numero", ftInteger, 8, "Número"),
                    C("PessoaEmpresa.Codigo", "Empresa_Codigo", ftString, 0, "Empresa"),
                    C("Empresa.NomeUsual", "Empresa_Nome", ftString, 0, "Empresa nome"),
                    C("Responsavel.Nome", "Responsavel_Nome", ftString, 0, "Responsavel"),
                    C("Cliente.Id", "Cliente_Id", ftInteger, 8, "Cliente (Id)"),
                    C("Cliente.NomeUsual", "Cliente_Nome_Usual", ftString, 0, "Cliente (Usual)"),
                    C("Cliente.Nome", "Cliente_Nome", ftString, 0, "Cliente nome"),
                    C("Contrato.TipoContrato", ftString, 0, "Tipo de contrato"),
                    C("Contrato.Emissao", ftDate, 0, "Emissão"), C("Contrato.ValidoAte", ftDate, 0, "Válido até"),
                    C("Contrato.AprovadoEm", ftDateTime, 0, "Aprovado em"),
                    C("Contrato.StatusContrato", ftString, 0, "Situação")},
        .AbreEm = U("Número"),
        .Comparacao = fcEqual,
        .Preenche = {"Id",
                     "Numero",
                     "Cliente_Id",
                     {"Cliente_NomeUsual", "Cliente_Nome_Usual"},
                     "Empresa_Codigo",
                     {"Empresa_NomeUsual", "Empresa_Nome"}},
    });
    // The parentheses around the validity test are needed: AND binds tighter than OR, and without
    // them a contract of any type or status would pass as soon as its ValidoAte were null. A null
    // date counts as no end, and a contract that ends today is still listed. Id and Cliente_Id are
    // hidden columns, but they must stay, because Preenche reads the chosen row through them.
    t.push_back({
        .Nome = U("ContratoClienteDesconto"),
        .Registro = R_<TContrato>(),
        .Titulo = U("Localizar contrato"),
        .Tabela = U("Contrato"),
        .Juncoes = linhas({"LEFT JOIN Pessoa ON Pessoa.Id = Contrato.Pessoa_Id_Cliente"}),
        .Filtro = U("Contrato.TipoContrato = \"Cliente com desconto\" AND Contrato.StatusContrato = \"Aprovado\" AND "
                    "(Contrato.ValidoAte >= CURRENT_DATE OR ISNULL(Contrato.ValidoAte)) "),
        .Colunas = {C("Contrato.Id", ftInteger, 10, "Id").oculta(), C("Contrato.Numero", ftInteger, 10, "Número"),
                    C("Contrato.Emissao", ftDate, 10, "Emissão"),
                    C("Pessoa.Id", "Cliente_Id", ftString, 10, "Cliente").oculta(),
                    C("Pessoa.Nome", "Cliente_Nome", ftString, 50, "Cliente"),
                    C("Contrato.ValidoAte", ftDate, 10, "Validade")},
        .AbreEm = U("Número"),
        .Conexao = TConexaoBusca::Escrita,
        .Preenche = {"Id", "Cliente_Id"},
    });
    // Kept as a local value because it serves twice: as the search over the whole template table
    // and as the base of the search by contract type. A change to its columns or fills reaches
    // both entries.
    const TEntradaBusca modelo{
        .Nome = U("ModeloContrato"),
        .Registro = R_<TModeloContrato>(),
        .Titulo = U("Localizar modelo de contrato"),
        .Tabela = U("ModeloContrato"),
        .Colunas = {C("Id", ftInteger, 0, "Id"), C("Descricao", ftString, 0, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    };
    // The vector takes a copy, so the order of this line and the derivation below does not matter.
    t.push_back(modelo);
    // The templates of one contract type, the type given as a parent code (escaped by the search).
    TEntradaBusca modeloTipo =
        derivada(modelo, "ModeloContratoTipo", "Localizar modelo de contrato", nullptr, "ModeloContrato.Tipo = %1");
    // Makes the search take the parent from the call's Codigo as an SQL string instead of from Id
    // as a number. The contract type is text, so the "%1" of the parent condition has to arrive
    // quoted: type "Aluguel" must be compared as a string and not read as a column name.
    modeloTipo.PaiPorCodigo = true;
    // The flag above has to be set before this line, since the vector receives a copy and later
    // changes to the local would not reach the table.
    t.push_back(modeloTipo);
    // The LEFT JOINs keep a receivable without a client, classification or document type in the
    // list, with those cells empty. Inactive ones are listed too; the "Ativo?" column tells them
    // apart. No comparison is given, so the default "starting with" applies to the number: typing
    // 12 finds 12 and also 120.
    t.push_back({
        .Nome = U("ContaReceber"),
        .Registro = R_<TContaReceber>(),
        .Titulo = U("Localizar conta à receber"),
        .Tabela = U("ContaReceber"),
        .Juncoes =
            linhas({"LEFT JOIN Seccionamento Responsavel ON Responsavel.id = ContaReceber.Seccionamento_Id_Responsavel",
                    "LEFT JOIN Pessoa Cliente ON Cliente.ID = ContaReceber.Pessoa_Id_Cliente",
                    "LEFT JOIN PessoaClassificacaoCliente ClassificacaoCliente ON ClassificacaoCliente.id = "
                    "Cliente.PessoaClassificacaoCliente_id",
                    "LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_id"}),
        .ColunaSetor = U("ContaReceber.Seccionamento_id_Responsavel"),
        .SempreRestringir = true,
        .Colunas = {C("ContaReceber.Id", ftInteger, 10, "Id"), C("ContaReceber.Numero", ftString, 10, "Número"),
                    C("ContaReceber.DataLancamento", ftDate, 10, "Data lançamento"),
                    C("TipoDocumento.Descricao", "TipoDocumento_Descricao", ftString, 30, "Tipo Documento"),
                    C("Responsavel.Codigo", "Responsavel_Codigo", ftString, 10, "Código Responsável").oculta(),
                    C("Responsavel.Nome", "Responsavel_Nome", ftString, 30, "Seccionamento Responsavel"),
                    C("Cliente.Id", "Cliente_Codigo", ftInteger, 10, "Código do cliente").oculta(),
                    C("Cliente.Nome", "Cliente_Nome", ftString, 30, "Nome do cliente"),
                    C("ContaReceber.DataVencimento", ftDate, 10, "Data vencimento"),
                    C("ContaReceber.Valor", ftCurrency, 10, "Valor").formato(U("#,##0.00")),
                    simNao("IF(ContaReceber.Ativo, \"Sim\", \"Não\")", "Ativo", 6, "Ativo?")},
        .AbreEm = U("Número"),
        .Preenche = {"Id", "Numero"},
    });

    // The inner joins mean that an invoice appears only when its contract exists and that contract
    // has both a client and a company. The hidden columns AprovadoEm, Cliente_Id and
    // Cliente_NomeUsual are there for Preenche, which copies them into the record; removing them
    // as unseen would break the fills. In a pair such as {"Status", "StatusFatura"} the record's
    // field comes first and the result column second.
    const TEntradaBusca fatura{
        .Nome = U("Fatura"),
        .Registro = R_<TFatura>(),
        .Titulo = U("Localizar Fatura"),
        .Tabela = U("Fatura"),
        .Juncoes = linhas({"JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id",
                           "JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente",
                           "JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"}),
        .Colunas = {C("Fatura.Id", ftInteger, 8, "Id"), C("Fatura.Numero", ftInteger, 8, "Número"),
                    C("Fatura.DataFatura", ftDate, 0, "Data fatura"),
                    C("Fatura.AprovadoEm", ftDate, 0, "Aprovado em").oculta(),
                    C("Fatura.ValorTotal", "ValorFatura", ftFloat, 0, "Valor fatura"),
                    C("Contrato.Id", "Contrato", ftInteger, 8, "Contrato"),
                    C("Cliente.Id", "Cliente_Id", ftInteger).oculta(),
                    C("Cliente.Nome", "Cliente_Nome", ftString, 30, "Cliente"),
                    C("Cliente.NomeUsual", "Cliente_NomeUsual", ftString).oculta(),
                    C("Empresa.Nome", "Empresa", ftString, 30, "Empresa"),
                    C("Fatura.StatusFatura", ftString, 0, "Situação")},
        .AbreEm = U("Número"),
        .Comparacao = fcEqual,
        .Preenche = {"Id",
                     "Numero",
                     "DataFatura",
                     "Contrato",
                     "Cliente_Id",
                     "ValorFatura",
                     "AprovadoEm",
                     "Empresa",
                     {"Cliente_Nome", "Cliente_NomeUsual"},
                     {"Status", "StatusFatura"}},
    };
    // Pushed as a copy, which leaves the local value intact as the base of the next entry.
    t.push_back(fatura);
    // The same search under a second name: table, joins, columns, title and fills are shared, and
    // only Nome differs. What separates the two lists is therefore the filter that each caller
    // passes, not anything in the entry.
    TEntradaBusca requisitadaFatura = fatura;
    // The name is what the lookup goes by, so it has to be changed before the copy goes into the
    // table; otherwise "RequisitadaFatura" would be unknown and the search would raise.
    requisitadaFatura.Nome = U("RequisitadaFatura");
    t.push_back(requisitadaFatura);

    // The requisition's value: its items; else its temporary tickets; else the paid value of the
    // BP-e tickets of its confirmed sales; else the confirmed components of its online sales.
    t.push_back({
        .Nome = U("Requisicao"),
        .Registro = R_<TRequisicao>(),
        .Titulo = U("Localizar Requisicao"),
        .Tabela = U("Requisicao"),
        .Colunas =
            {C("Requisicao.Id", ftInteger, 8, "Id"), C("Requisicao.Numero", ftString, 0, "Número"),
             C("Requisicao.NumeroManual", ftString, 0, "Número manual"),
             C("Requisicao.DataEmissao", "Emissao", ftDate, 0, "Data da emissão"),
             C("IFNULL( (SELECT SUM(RequisicaoItem.Valor * RequisicaoItem.Quantidade) FROM RequisicaoItem WHERE "
               "RequisicaoItem.Requisicao_Id = Requisicao.Id), IFNULL( (SELECT SUM(( IFNULL(PassagemTemp.A50NTARIFA, "
               "0) + IFNULL(PassagemTemp.Seguro, 0) + IFNULL(PassagemTemp.TaxaEmbarque, 0) + "
               "IFNULL(PassagemTemp.Adicionais, 0) + IFNULL(PassagemTemp.ValorAcrescimo, 0)) - "
               "IFNULL(PassagemTemp.ValorDesconto, 0)) FROM PassagemTemp WHERE PassagemTemp.Requisicao_Id = "
               "Requisicao.Id), IFNULL( (SELECT ROUND(SUM(Func_PassagemValorPago(MVDQA50.Id)), 2) AS Valor FROM "
               "qbx.VendaRequisicao JOIN qbx.VendaItemBPe ON VendaItemBPe.Venda_Id = VendaRequisicao.Venda_Id JOIN "
               "qbx.Venda ON Venda.Id = VendaRequisicao.Venda_Id JOIN rodaz.MVDQA50 ON MVDQA50.Id = "
               "VendaItemBPe.MVDQA50_Id WHERE VendaRequisicao.Requisicao_Id = Requisicao.Id AND Venda.Confirmada), "
               "IFNULL( (SELECT ROUND(SUM(VendaItemComponente.Valor), 2) AS Valor FROM qbx.VendaRequisicao JOIN "
               "kypassagem.VendaItemGateway ON VendaItemGateway.VendaId = VendaRequisicao.Venda_Id JOIN "
               "kypassagem.VendaItemStatus ON VendaItemStatus.Id = (SELECT s.Id FROM kypassagem.VendaItemStatus s "
               "WHERE s.VendaItem_Id = VendaItemGateway.Id ORDER BY s.DataHoraCriacao DESC LIMIT 1) AND "
               "VendaItemStatus.Status = \"confirmed\" JOIN kypassagem.VendaItemComponente ON "
               "VendaItemComponente.VendaItem_Id = VendaItemGateway.Id WHERE VendaRequisicao.Requisicao_Id = "
               "Requisicao.Id) ,0) )))",
               "Valor", ftCurrency, 0, "Valor"),
             // The invoice that holds it and is not cancelled: its number, or its id without one; the
             // newest, when a requisition is on more than one.
             C(" (SELECT IFNULL(Fatura.Numero, Fatura.Id) AS Numero FROM FaturaItem JOIN Fatura ON Fatura.id = "
               "FaturaItem.Fatura_Id WHERE Fatura.StatusFatura <> 'Cancelada' AND FaturaItem.Requisicao_Id = "
               "Requisicao.Id ORDER BY Fatura.Id DESC LIMIT 1)",
               "Fatura", ftInteger, 8, "Fatura"),
             C("Requisicao.Situacao", ftString, 10, "Situação"),
             C("Requisicao.Contrato_Id", ftInteger, 8, "Contrato_Id")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id", "Emissao", "Valor", "Contrato_Id", "Numero", "NumeroManual", "Situacao"},
        // Not invoiced: only the requisitions on no invoice at all, whatever its state.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // Opcao carries the Faturada argument. True adds no condition, so invoiced and
                // free requisitions are listed together. The assignment replaces the fixed filter,
                // which is empty in this entry; one added there later would be lost when Faturada
                // is false. The Fatura column skips cancelled invoices but this test does not: a
                // requisition whose only invoice was cancelled shows an empty Fatura with true and
                // is not listed with false.
                if (!c.Opcao)
                    e.Filtro =
                        U("NOT EXISTS (SELECT Id FROM FaturaItem WHERE FaturaItem.Requisicao_Id = Requisicao.Id)");
            },
    });

    // The requisitions of requisitioned-ticket contracts, by their manual number, with their contract's
    // client, approval and company (the transfer of requisitioned tickets).
    t.push_back({
        .Nome = U("RequisicaoPassagem"),
        .Registro = R_<TRequisicao>(),
        .Titulo = U("Localizar Requisicao"),
        .Tabela = U("Requisicao"),
        .Juncoes = linhas({"JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id",
                           "LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente",
                           "LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa",
                           "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id",
                           "LEFT JOIN Usuarios ON Usuarios.IdUser = Contrato.Usuario_Id_AprovadoPor"}),
        .Filtro = U("Contrato.TipoContrato = \"Passagem Requisitada\""),
        .Colunas = {C("Requisicao.Id", ftInteger, 8, "Id"), C("Requisicao.Numero", ftString, 12, "Número"),
                    C("Requisicao.NumeroManual", ftString, 15, "Número manual"),
                    C("Cliente.Id", "Cliente_Id", ftInteger, 8, "Cliente"),
                    C("CONCAT(IFNULL(Cliente.NomeUsual, ''), ' - ', IFNULL(Cliente.Nome, ''))", "Cliente_Nome",
                      ftString, 30, "Cliente nome")
                        .naoPesquisavel(),
                    C("Requisicao.DataEmissao", "Emissao", ftDate, 10, "Data emissão"),
                    C("Contrato.Numero", "Contrato_Numero", ftInteger, 8, "Contrato"),
                    C("Contrato.AprovadoEm", "AprovadoEm", ftDateTime, 0, "Aprovado em"),
                    C("Usuarios.Nome", "AprovadoPor", ftString, 20, "Aprovador por"),
                    C("PessoaEmpresa.Codigo", "Empresa_Codigo", ftString, 6, "Empresa codigo"),
                    C("Empresa.Nome", "Empresa_Nome", ftString, 25, "Empresa")},
        .AbreEm = U("Número manual"),
        .Comparacao = fcEqual,
        .Conexao = TConexaoBusca::Escrita,
        .Preenche = {"Id", "Emissao", "Numero", "NumeroManual"},
    });

    // The voucher's value by the database's one rule (an elderly passenger's pays half the fare).
    t.push_back({
        .Nome = U("AlpRequisitada"),
        .Registro = R_<TAlpRequisitada>(),
        .Titulo = U("Localizar Alp"),
        .Tabela = U("Alp"),
        .Juncoes = linhas({"JOIN Requisicao ON Requisicao.Id = Alp.Requisicao_Id"}),
        // The caller's condition joins this one; with none the search still runs.
        .Filtro =
            U(" Alp.Confirmada AND Alp.Tipo = \"Requisitada\" AND NOT EXISTS(SELECT RequisitadaFaturaItem.Id FROM "
              "RequisitadaFaturaItem  JOIN Fatura ON Fatura.Id = RequisitadaFaturaItem.RequisitadaFatura_Id  WHERE "
              "RequisitadaFaturaItem.ALP_Id = Alp.Id AND Fatura.StatusFatura = \"Aprovada\") "),
        .Colunas = {C("Alp.Id", ftInteger, 8, "Id"), C("Alp.Numero", "AlpNumero", ftString, 0, "ALP Nº"),
                    C("Requisicao.NumeroManual", "RequisicaoNumero", ftString, 0, "Requisição Nº"),
                    C("Alp.DataOperacao", "Operacao", ftDate, 0, "Data de operação"),
                    C("Func_AlpValor(Alp.Id)", "Valor", ftCurrency, 0, "Valor"),
                    C("Requisicao.Contrato_Id", ftInteger, 8, "Contrato_Id")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id", "Operacao", "Valor", "Contrato_Id", "AlpNumero", "RequisicaoNumero"},
    });
}

// Appends the entries of payment plans, commissions, withdrawal fees, Kycard movements and
// occurrences. They show their flags as "Sim" or "Não" through simNao, mostly without filtering on
// them, so unconfirmed rows can be chosen as well.
void financas(std::vector<TEntradaBusca>& t)
{
    // Plans that are not used in sales are listed too, with "Não" in their column, and a plan
    // without a document type stays in the list because of the LEFT JOIN. Only the Id is written
    // to the record; its other fields keep what they held before the search.
    t.push_back({
        .Nome = U("PlanoPagto"),
        .Registro = R_<TPlanoPagto>(),
        .Titulo = U("Localizar plano de pagamento"),
        .Tabela = U("PlanoPagto"),
        .Juncoes = linhas({"LEFT JOIN TipoDocumento ON TipoDocumento.Id = PlanoPagto.TipoDocumento_Id"}),
        .Colunas = {C("PlanoPagto.Id", ftInteger, 7, "Código"), C("PlanoPagto.Descricao", ftString, 25, "Descrição"),
                    C("TipoDocumento.Descricao", "TipoDocto", ftString, 24, "Tipo de documento"),
                    simNao("IF(PlanoPagto.Venda, \"Sim\", \"Não\")", "Venda", 10, "Usa na venda?")},
        .AbreEm = U("Descrição"),
        .Cadastro = cadastro("ExibirCadPlanoPagto", "mniPlanoPagamento"),
        .Preenche = {"Id"},
    });
    // The company is joined as a derived table that ties the person to its company code, so a
    // commission whose company has no PessoaEmpresa row is not listed. Descricao is written
    // without a table and resolves to Comissao because the derived table exposes only Id, Nome,
    // NomeUsual and Codigo; adding a Descricao there would make the name ambiguous. The situation
    // subquery needs its LIMIT 1, as a subquery used as a value may return one row at most, and it
    // gives null when there is no situation.
    t.push_back({
        .Nome = U("Comissao"),
        .Registro = R_<TComissao>(),
        .Titulo = U("Localizar comissão"),
        .Tabela = U("Comissao"),
        .Juncoes = linhas({"JOIN (SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa "
                           "JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa ON Empresa.Id = "
                           "Comissao.Empresa_Id"}),
        .Colunas = {C("Comissao.Id", ftInteger, 6, "Id"),
                    C("Empresa.Codigo", "Empresa_Codigo", ftString, 10, "Empresa"),
                    C("Empresa.Nome", "Empresa_Nome", ftString, 30, "Nome"), C("Descricao", ftString, 30, "Descrição"),
                    simNao("IF(Comissao.Confirmado, \"Sim\", \"Não\")", "Confirmada", 5, "Confirmado?"),
                    // The newest situation row.
                    C("(SELECT Obs FROM ComissaoSituacao  WHERE Comissao_Id = Comissao.Id  ORDER BY Id DESC LIMIT 1)",
                      "Situacao", ftString, 20, "Situação")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao", "Empresa_Codigo", {"Empresa_NomeUsual", "Empresa_Nome"}},
    });
    // The table name carries its schema, KyCred, so the statement does not depend on the
    // connection's default database. The columns can go without a prefix because no other table is
    // joined.
    t.push_back({
        .Nome = U("TaxaSaque"),
        .Registro = R_<TTaxaSaque>(),
        .Titulo = U("Localizar tabela de taxa de saque"),
        .Tabela = U("KyCred.TaxaSaque"),
        .Colunas = {C("Id", ftInteger, 10, "Id"), C("Descricao", ftString, 35, "Descrição"),
                    C("DataDeVigencia", ftDate, 10, "Data de vigência"),
                    simNao("IF(Confirmado, \"Sim\", \"Não\")", "Confirmado", 10, "Confirmado?")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // The agency comes by an inner join, so an entry whose section does not exist is left out. The
    // value is formatted with two decimals and thousands separators, while the column itself
    // remains a currency.
    t.push_back({
        .Nome = U("KycardLancamentoManual"),
        .Registro = R_<TKycardLancamentoManual>(),
        .Titulo = U("Localizar lançamento manual Kycard"),
        .Tabela = U("KycardLancamentoManual"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = KycardLancamentoManual.Seccionamento_Id"}),
        .Colunas = {C("KycardLancamentoManual.Id", ftInteger, 6, "Id"),
                    C("KycardLancamentoManual.Tipo", ftString, 15, "Tipo"),
                    C("Seccionamento.Codigo", "Seccionamento_Codigo", ftString, 10, "Agência código"),
                    C("Seccionamento.Nome", "Seccionamento_Nome", ftString, 40, "Agência nome"),
                    C("KycardLancamentoManual.Valor", ftCurrency, 10, "Valor").formato(U("#,##0.00")),
                    C("KycardLancamentoManual.Obs", ftString, 30, "Observação"),
                    simNao("IF(KycardLancamentoManual.Confirmado, \"Sim\", \"Não\")", "Confirmado", 5, "Confirmado?")},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
    // Both joins sit in one string, and their order counts: PessoaEmpresa is tied to Pessoa.Id and
    // must follow the join that brings Pessoa. Both are LEFT JOINs, so a due-date table with no
    // company is still listed, with empty company cells.
    t.push_back({
        .Nome = U("KycardVencimento"),
        .Registro = R_<TKycardVencimento>(),
        .Titulo = U("Localizar Kycard vencimentos"),
        .Tabela = U("KycardVencimento"),
        .Juncoes = linhas({"LEFT JOIN Pessoa ON Pessoa.Id = KycardVencimento.Pessoa_Id LEFT JOIN PessoaEmpresa ON "
                           "PessoaEmpresa.Pessoa_Id = Pessoa.Id"}),
        .Colunas = {C("KycardVencimento.Id", ftInteger, 6, "Id"),
                    C("KycardVencimento.DataHoraRegistro", ftDateTime, 17, "Data e hora de registro"),
                    C("KycardVencimento.Descricao", ftString, 30, "Descrição"),
                    C("Pessoa.NomeUsual", "Empresa", ftString, 30, "Empresa"),
                    C("PessoaEmpresa.Codigo", "Empresa_Codigo", ftString, 10, "Código empresa"),
                    C("KycardVencimento.DataVigenciaInicial", ftDate, 10, "Data inicial"),
                    C("KycardVencimento.DataVigenciaFinal", ftDate, 10, "Data final"),
                    simNao("IF(KycardVencimento.Confirmado, \"Sim\", \"Não\")", "Confirmado", 5, "Confirmado?")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // Both joins are inner ones and both hang on the movement, so a movement needs an existing
    // section and an existing type to be listed. The type's text comes from OcorrenciaTipo, not
    // from the movement.
    t.push_back({
        .Nome = U("OcorrenciaMovimento"),
        .Registro = R_<TOcorrenciaMovimento>(),
        .Titulo = U("Localizar movimento de ocorrência"),
        .Tabela = U("OcorrenciaMovimento"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = OcorrenciaMovimento.Seccionamento_Id JOIN "
                           "OcorrenciaTipo ON OcorrenciaTipo.Id = OcorrenciaMovimento.OcorrenciaTipo_Id"}),
        .Colunas = {C("OcorrenciaMovimento.Id", ftInteger, 6, "Id"), C("OcorrenciaTipo.Tipo", ftString, 15, "Tipo"),
                    C("OcorrenciaMovimento.Valor", ftCurrency, 10, "Valor").formato(U("#,##0.00")),
                    simNao("IF(OcorrenciaMovimento.Confirmado, \"Sim\", \"Não\")", "Confirmado", 5, "Confirmado?"),
                    C("OcorrenciaMovimento.Observacao", ftString, 30, "Observação"),
                    C("Seccionamento.Codigo", "Seccionamento_Codigo", ftString, 10, "Agência código"),
                    C("Seccionamento.Nome", "Seccionamento_Nome", ftString, 40, "Agência nome")},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
    // The type's three shown fields, Id, Descricao and Tipo, go to the record, while the active
    // flag is only displayed. A caller that asked for inactive types therefore cannot tell from
    // the record whether the chosen one is active.
    t.push_back({
        .Nome = U("OcorrenciaTipo"),
        .Registro = R_<TOcorrenciaTipo>(),
        .Titulo = U("Localizar tipo de ocorrência"),
        .Tabela = U("OcorrenciaTipo"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 50, "Descrição"),
                    C("Tipo", ftString, 0, "Tipo"),
                    simNao("IF(OcorrenciaTipo.Ativo, \"Sim\", \"Não\")", "Ativo", 6, "Ativa?")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao", "Tipo"},
        // The registry's caller sees the inactive types too.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // Cad is read here as "show the inactive ones as well". Ativo in the condition is
                // the table's stored flag and not the "Sim"/"Não" column of the same name, since a
                // WHERE does not see the names given in the SELECT list; that is why it is
                // compared with 1.
                if (!c.Cad)
                    e.Filtro = U("Ativo = 1");
            },
    });
}

// Appends the entries of printed forms, stock movements, shipments and RMD documents. The
// shipments are built by two local helpers, one for those between sections and one for those
// involving agents, so that a rule common to a family is written once.
void impressos(std::vector<TEntradaBusca>& t)
{
    // The model and the series are reached through ProdutoImpresso, so its join must come before
    // theirs. With LEFT JOINs throughout, a product that has no ProdutoImpresso row is still
    // offered, with Modelo, Serie and Tipo empty, and those fields are empty in the record too.
    t.push_back({
        .Nome = U("Produto"),
        .Registro = R_<TProduto>(),
        .Titulo = U("Localizar impresso"),
        .Tabela = U("Produto"),
        .Juncoes = linhas({"LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_id = Produto.id",
                           "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa",
                           "LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_id",
                           "LEFT JOIN SerieImpresso ON SerieImpresso.id = ProdutoImpresso.SerieImpresso_id"}),
        .Colunas = {C("Produto.id", "Id", ftInteger, 8, "Id"), C("Produto.Codigo", ftString, 10, "Código"),
                    C("Produto.Descricao", ftString, 30, "Descrição"),
                    C("PessoaEmpresa.Codigo", "Empresa", ftString, 8, "Empresa"),
                    C("ModeloImpresso.Codigo", "Modelo", ftString, 8, "Modelo"),
                    C("SerieImpresso.Codigo", "Serie", ftString, 5, "Série"),
                    C("ProdutoImpresso.Tipo", ftString, 20, "Tipo")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Codigo", "Descricao", "Empresa", "Modelo", "Serie", "Tipo"},
    });
    // Models and series have the same columns and fills, so one helper builds both. It returns a
    // fresh entry on each call and captures nothing.
    const auto modeloOuSerie = [](const char* nome, const TDescricaoRegistro* registro, const char* titulo,
                                  const char* abridor, const char* item) {
        // The one name serves as the entry's name and as its table, so the helper only suits a
        // search named exactly after its table. The opener and the menu item go together: the
        // first is what the register-new button calls, the second decides whether it may be
        // offered.
        return TEntradaBusca{
            .Nome = U(nome),
            .Registro = registro,
            .Titulo = U(titulo),
            .Tabela = U(nome),
            .Colunas = {C("Id", ftInteger, 6, "Id"), C("Codigo", ftString, 10, "Código"),
                        C("Descricao", ftString, 30, "Descrição")},
            .AbreEm = U("Descrição"),
            .Cadastro = cadastro(abridor, item),
            .Preenche = {"Id", "Codigo", "Descricao"},
        };
    };
    // The entry name "ModeloImpresso" is also the table read here, and the method of the same name
    // below looks it up by this text.
    t.push_back(modeloOuSerie("ModeloImpresso", R_<TModeloImpresso>(), "Localizar modelo de impresso",
                              "ExibirCadModeloImpresso", "mniModeloImpresso"));
    // Differs from the models only in the table, record, title, opener and menu item. A column
    // added for one of the two in the helper appears in both, so their tables must both have it.
    t.push_back(modeloOuSerie("SerieImpresso", R_<TSerieImpresso>(), "Localizar série de impresso",
                              "ExibirCadSerieImpresso", "mniSerieImpresso"));
    // Width, height and LPP are shown to help tell the forms apart and are declared as text, so
    // they are compared as text in the search. Only Id and Descricao reach the record.
    t.push_back({
        .Nome = U("Formulario"),
        .Registro = R_<TFormulario>(),
        .Titulo = U("Localizar formulário"),
        .Tabela = U("Formulario"),
        .Colunas = {C("Formulario.id", "Id", ftInteger, 8, "Id"), C("Formulario.Descricao", ftString, 50, "Descrição"),
                    C("Formulario.Largura", ftString, 8, "Largura"), C("Formulario.Altura", ftString, 8, "Altura"),
                    C("Formulario.LPP", ftString, 8, "LPP")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The fixed filter is a bare column: MySQL takes a non-zero value as true, so the condition
    // keeps the rows of GeraLst whose Documento is set and drops those where it is zero or null.
    // The key of this table is Codigo, and that is what the record receives in place of an Id.
    t.push_back({
        .Nome = U("LayoutImpressao"),
        .Registro = R_<TLayoutImpressao>(),
        .Titulo = U("Localizar layout de impressão"),
        .Tabela = U("GeraLst"),
        .Filtro = U("Documento"),
        .Colunas = {C("Codigo", ftInteger, 0, "Código"), C("Titulo", ftString, 0, "Título")},
        .AbreEm = U("Título"),
        .Preenche = {"Codigo", "Titulo"},
    });
    // The restriction is put on the joined section's Id and is applied on every call, because
    // SempreRestringir is set; the caller has no way to lift it. Section and supplier come by
    // inner joins, so an entry that lacks either is not listed.
    t.push_back({
        .Nome = U("EntradaEstoque"),
        .Registro = R_<TEntradaEstoque>(),
        .Titulo = U("Localizar entrada de estoque"),
        .Tabela = U("EntradaEstoque"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = EntradaEstoque.Seccionamento_Id JOIN Pessoa "
                           "Fornecedor ON Fornecedor.Id = EntradaEstoque.Pessoa_Id_Fornecedor"}),
        .ColunaSetor = U("Seccionamento.Id"),
        .SempreRestringir = true,
        .Colunas = {C("EntradaEstoque.Id", ftInteger, 8, "Id"), C("EntradaEstoque.Numero", ftString, 8, "Número"),
                    C("Seccionamento.Nome", "Seccionamento", ftString, 20, "Seccionamento").naoPesquisavel(),
                    C("Fornecedor.Nome", "Fornecedor", ftString, 30, "Fornecedor").naoPesquisavel(),
                    C("EntradaEstoque.DataEntrada", ftDate, 10, "Data"), hora("EntradaEstoque.HoraEntrada"),
                    confirmada("EntradaEstoque")},
        .AbreEm = U("Número"),
        .Preenche = {"Id"},
    });

    // A shipment between two sections, restricted on its origin.
    const auto remessa = [](const char* tabela, const TDescricaoRegistro* registro, const char* titulo,
                            std::vector<TColunaBusca> colunas) {
        // Kept as a QString because the text is used four times: as the entry's name, as its table
        // and in both join conditions.
        const QString tab = U(tabela);
        // arg replaces each occurrence of "%1", so a single argument fills both conditions; for
        // RemessaMalote the first reads Origem.Id = RemessaMalote.Seccionamento_Id_Origem. The two
        // joins form one list element, which the collectors' entry below extends. The sections are
        // joined under the aliases Origem and Destino because the same table is needed twice. A
        // section that only receives a shipment does not make it visible, since the restriction
        // looks at Origem.
        return TEntradaBusca{
            .Nome = tab,
            .Registro = registro,
            .Titulo = U(titulo),
            .Tabela = tab,
            .Juncoes =
                {U("JOIN Seccionamento AS Origem ON Origem.Id = %1.Seccionamento_Id_Origem JOIN Seccionamento AS "
                   "Destino ON Destino.Id = %1.Seccionamento_Id_Destino")
                     .arg(tab)},
            .ColunaSetor = U("Origem.Id"),
            .SempreRestringir = true,
            .Colunas = std::move(colunas),
            .AbreEm = U("Id"),
            .Comparacao = fcEqual,
            .Preenche = {"Id"},
        };
    };
    // The two columns shared by the four section shipments. They depend on the aliases that the
    // helper above gives to its joins, so they cannot be used in an entry without them. Each call
    // builds a new vector, so a change made by one user of it does not reach the others.
    const auto origemDestino = [] {
        return std::vector<TColunaBusca>{C("Origem.Nome", "Origem", ftString, 20, "Origem").naoPesquisavel(),
                                         C("Destino.Nome", "Destino", ftString, 20, "Destino").naoPesquisavel()};
    };
    {
        // The columns are put together in steps because the shared pair goes between the batch
        // number and the date. The resulting order is Id, Lote, Origem, Destino, Data, Hora and
        // Confirmada.
        std::vector<TColunaBusca> c{C("RemessaEstoque.Id", ftInteger, 8, "Id"),
                                    C("RemessaEstoque.Lote", ftString, 10, "Nº do lote")};
        // The reference to the elements is valid although the vector is a temporary: a range-based
        // for keeps the object it runs over alive until the loop ends. Each column is copied into
        // the list.
        for (TColunaBusca& o : origemDestino())
            c.push_back(o);
        c.push_back(C("RemessaEstoque.DataRemessa", ftDate, 10, "Data"));
        c.push_back(hora("RemessaEstoque.HoraRemessa"));
        c.push_back(confirmada("RemessaEstoque"));
        // The vector is passed by value, so c is copied here and could still be used afterwards.
        // The entry is held in a local, unlike the bank-bag and invoice shipments, because its
        // Variar has to be set before it is pushed.
        TEntradaBusca e = remessa("RemessaEstoque", R_<TRemessaEstoque>(), "Localizar remessa de estoque", c);
        // Shipments to a depot only for the users allowed to send there.
        e.Variar = [](TEntradaBusca& e, const TChamadaBusca&) {
            // The right is checked on each search and not when the table is filled. The assignment
            // loses nothing, as the helper sets no fixed filter; if it ever does, the condition
            // must be joined to it instead. In SQL a comparison with null is not true, so a
            // shipment whose destination has no Tipo is left out together with the depots.
            if (!DM->ActionList.Permitido("actRemessaEstoqueDeposito"))
                e.Filtro = U("Destino.Tipo <> \"Depósito\"");
        };
        // The push comes after Variar is set, because the table keeps a copy of the entry as it is
        // at this moment.
        t.push_back(e);
    }
    {
        // The type of dispatch takes the place that the batch number has in the stock shipment,
        // and the bag number follows the two sections.
        std::vector<TColunaBusca> c{C("RemessaMalote.Id", ftInteger, 8, "Id"),
                                    C("RemessaMalote.TipoEnvio", ftString, 10, "Tipo de envio")};
        for (TColunaBusca& o : origemDestino())
            c.push_back(o);
        c.push_back(C("RemessaMalote.NumeroMalote", ftString, 10, "N° do malote"));
        c.push_back(C("RemessaMalote.DataRemessa", ftDate, 10, "Data"));
        c.push_back(hora("RemessaMalote.HoraRemessa"));
        c.push_back(confirmada("RemessaMalote"));
        // This entry needs nothing beyond the helper's, so it is pushed directly: origin
        // restriction, opening on Id with an exact comparison, and only the Id written to the
        // record.
        t.push_back(remessa("RemessaMalote", R_<TRemessaMalote>(), "Localizar remessa de malote", c));
    }
    {
        // This list ends with the time: unlike the other section shipments it has no "Confirmada?"
        // column, so the rows carry no sign of confirmation.
        std::vector<TColunaBusca> c{C("RemessaFatura.Id", ftInteger, 8, "Id")};
        for (TColunaBusca& o : origemDestino())
            c.push_back(o);
        c.push_back(C("RemessaFatura.DataRemessa", ftDate, 10, "Data"));
        c.push_back(hora("RemessaFatura.HoraRemessa"));
        t.push_back(remessa("RemessaFatura", R_<TRemessaFatura>(), "Localizar remessa de fatura", c));
    }
    {
        std::vector<TColunaBusca> c{C("RemessaEstoqueCob.Id", ftInteger, 8, "Id")};
        for (TColunaBusca& o : origemDestino())
            c.push_back(o);
        // This column needs the alias Cobrador, which the common joins do not bring; it is added
        // to the entry a few lines below. The two must be kept or removed together, or the
        // statement would name an unknown table.
        c.push_back(C("Cobrador.NomeUsual", "Cobrador", ftString, 20, "Cobrador").naoPesquisavel());
        c.push_back(C("RemessaEstoqueCob.DataRemessa", ftDate, 10, "Data"));
        c.push_back(hora("RemessaEstoqueCob.HoraRemessa"));
        c.push_back(confirmada("RemessaEstoqueCob"));
        TEntradaBusca e = remessa("RemessaEstoqueCob", R_<TRemessaEstoqueCob>(), "Localizar remessa para cobrador", c);
        // Appends to the one string in which the helper keeps its joins, so first() has an element
        // to work on. The leading blank separates it from the end of the previous condition;
        // without it the text would run on as "Seccionamento_Id_DestinoLEFT JOIN". Being a LEFT
        // JOIN, it keeps shipments that name no collector.
        e.Juncoes.first() += U(" LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador");
        t.push_back(e);
    }

    // The agents' shipments: from an agency to an agent, between agents and back to the agency.
    const auto agente = [](const char* nome, const char* titulo, const char* tipo, QStringList juncoes,
                           std::vector<TColunaBusca> agentes) {
        // The agency column is common to the three kinds of agent shipment and depends on the
        // alias Agencia, so each caller must include the agency join in the list it passes.
        std::vector<TColunaBusca> c{C("RemessaEstoqueAgente.Id", ftInteger, 8, "Id"),
                                    C("Agencia.Nome", "Agencia", ftString, 20, "Agência").naoPesquisavel()};
        // The agents' columns are marked here so that the callers need not do it: they are shown
        // but cannot be picked as the search column. The marking changes the helper's own copy of
        // the vector, since the parameter is taken by value.
        for (TColunaBusca& a : agentes)
            c.push_back(a.naoPesquisavel());
        c.push_back(C("RemessaEstoqueAgente.DataRemessa", ftDate, 10, "Data"));
        c.push_back(hora("RemessaEstoqueAgente.HoraRemessa"));
        c.push_back(confirmada("RemessaEstoqueAgente"));
        // The three kinds live in one table and are told apart by Tipo, which makes the fixed
        // filter essential: "Remessa" gives RemessaEstoqueAgente.Tipo = "Remessa". The joins are
        // strung together with a blank between them, in the order received, and become a single
        // list element. Restriction is by the agency of the shipment, whichever way it travelled.
        return TEntradaBusca{
            .Nome = U(nome),
            .Registro = R_<TRemessaEstoqueAgente>(),
            .Titulo = U(titulo),
            .Tabela = U("RemessaEstoqueAgente"),
            .Juncoes = {juncoes.join(QLatin1Char(' '))},
            .Filtro = U("RemessaEstoqueAgente.Tipo = \"%1\"").arg(U(tipo)),
            .ColunaSetor = U("Agencia.Id"),
            .SempreRestringir = true,
            .Colunas = std::move(c),
            .AbreEm = U("Id"),
            .Comparacao = fcEqual,
            .Preenche = {"Id"},
        };
    };
    // Written once because all three searches below join the agency the same way. It refers only
    // to the shipment table, so it may stand before or after the agents' joins.
    const QString juncaoAgencia =
        U("JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id");
    // Here the sender is the agency, so only the receiving agent is joined and shown. No Variar is
    // set: the user's own person plays no part, and the agency restriction alone decides what is
    // listed.
    t.push_back(agente("RemessaEstoqueAgenciaAgente", "Localizar remessa de agência para agente", "Remessa",
                       {juncaoAgencia, juncaoAgente("AgenteDestino", "Pessoa_Id_AgenteDestino")},
                       {C("AgenteDestino.NomeUsual", "AgenteDestino", ftString, 20, "Agente")}));
    // Shared by the two searches in which an agent is the sender. It receives the call's copy of
    // the entry, so the condition of one user does not remain in the table for the next search.
    const auto soDoUsuario = [](TEntradaBusca& e, const TChamadaBusca&) {
        // Joined to the existing filter and not assigned, because the Tipo condition must survive.
        // For person 42 the transfer search gets RemessaEstoqueAgente.Tipo = "Transferência" AND
        // RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem = 42. A user with the right gets an empty
        // condition, and the code counts on ConcatSep leaving the separator out in that case.
        e.Filtro = ConcatSep(e.Filtro, U(" AND "), condicaoAgenteOrigem());
    };
    // The employees are joined twice, once for the sender and once for the receiver, under
    // separate aliases; a single alias could not serve both people. Both are inner joins, so a
    // transfer is listed only when both agents are employees.
    TEntradaBusca agenteAgente =
        agente("RemessaEstoqueAgenteAgente", "Localizar remessa de agente para agente", "Transferência",
               {juncaoAgencia, juncaoAgente("AgenteOrigem", "Pessoa_Id_AgenteOrigem"),
                juncaoAgente("AgenteDestino", "Pessoa_Id_AgenteDestino")},
               {C("AgenteOrigem.NomeUsual", "AgenteOrigem", ftString, 20, "Agente de origem"),
                C("AgenteDestino.NomeUsual", "AgenteDestino", ftString, 20, "Agente de destino")});
    // Only shipments that the user's person sent pass this condition; those the person received
    // are not listed unless the user has the right.
    agenteAgente.Variar = soDoUsuario;
    t.push_back(agenteAgente);
    // A return has an agent as sender and the agency as receiver, so there is no destination agent
    // to join. The agent's join stands before the agency's here, which changes nothing, as each
    // condition refers only to the shipment table.
    TEntradaBusca agenteAgencia =
        agente("RemessaEstoqueAgenteAgencia", "Localizar remessa de agente para agência", "Devolução",
               {juncaoAgente("AgenteOrigem", "Pessoa_Id_AgenteOrigem"), juncaoAgencia},
               {C("AgenteOrigem.NomeUsual", "AgenteOrigem", ftString, 20, "Agente")});
    // The same rule as for transfers applies to returns: without the right, a user sees only what
    // the user's own person sent back.
    agenteAgencia.Variar = soDoUsuario;
    t.push_back(agenteAgencia);

    // Opens on Id but gives no comparison, so the default "starting with" applies: typing 7 finds
    // 7, 70 and 712, where the shipments above, with fcEqual, would find only 7. The section
    // restriction is applied on every call and combines with the caller's filter.
    t.push_back({
        .Nome = U("BaixaEstoque"),
        .Registro = R_<TBaixaEstoque>(),
        .Titulo = U("Localizar baixa de estoque"),
        .Tabela = U("BaixaEstoque"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = BaixaEstoque.Seccionamento_Id"}),
        .ColunaSetor = U("Seccionamento.Id"),
        .SempreRestringir = true,
        .Colunas = {C("BaixaEstoque.Id", ftInteger, 8, "Id"),
                    C("Seccionamento.Nome", "Seccionamento", ftString, 20, "Seccionamento").naoPesquisavel(),
                    C("BaixaEstoque.DataBaixa", ftDate, 10, "Data"), hora("BaixaEstoque.HoraBaixa"),
                    confirmada("BaixaEstoque")},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
    // Company and agency come by LEFT JOINs, so a document that lacks either still appears. It
    // opens on the number with an exact comparison, so the whole number has to be typed, although
    // the column is text.
    t.push_back({
        .Nome = U("RMD"),
        .Registro = R_<TRMD>(),
        .Titulo = U("Localizar RMD"),
        .Tabela = U("RMD"),
        .Juncoes = linhas({"LEFT JOIN Pessoa Empresa ON Empresa.Id = RMD.Pessoa_Id_Empresa",
                           "LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia"}),
        .Colunas = {C("RMD.Id", ftInteger, 8, "Id"), C("Empresa.NomeUsual", "Empresa", ftString, 20, "Empresa"),
                    C("Agencia.Nome", "Agencia", ftString, 20, "Agência"), C("RMD.Modelo", ftString, 0, "Modelo"),
                    C("RMD.Serie", ftString, 0, "Serie"), C("RMD.Numero", ftString, 0, "Número"),
                    C("RMD.DataVenda", ftDate, 0, "Data da venda"),
                    C("RMD.TipoPassagem", ftString, 0, "Tipo de passagem")},
        .AbreEm = U("Número"),
        .Comparacao = fcEqual,
        .Preenche = {"Id"},
    });
    // Reads a table of its own and shares only the window title with the RMD search. Its Agencia
    // column holds the agency's code, whereas in the RMD entry the column of that name holds the
    // agency's name. It opens on Id, not on the number.
    t.push_back({
        .Nome = U("RMDTmp"),
        .Registro = R_<TRMDTmp>(),
        .Titulo = U("Localizar RMD"),
        .Tabela = U("RMDTmp"),
        .Juncoes = linhas({"LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMDTmp.Seccionamento_Id"}),
        .Colunas = {C("RMDTmp.Id", ftInteger, 8, "Id"), C("Agencia.Codigo", "Agencia", ftString, 6, "Agência"),
                    C("RMDTmp.Numero", ftString, 0, "Número"), C("RMDTmp.DataEmissao", ftDate, 0, "Data da emissão"),
                    C("RMDTmp.ValorContabil", ftCurrency, 0, "Valor contábil"),
                    C("RMDTmp.BaseCalculo", ftCurrency, 0, "Base de cálculo"),
                    C("RMDTmp.Aliquota", ftCurrency, 0, "Alíquota")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id"},
    });
    // The source columns are renamed in the result, cCodAg to Codigo and cDescri to Descricao, and
    // Preenche goes by the result names. There is no Id in this list; the code is what the record
    // receives.
    t.push_back({
        .Nome = U("TipoRmd"),
        .Registro = R_<TTipoRmd>(),
        .Titulo = U("Localizar tipo de RMD"),
        .Tabela = U("RoDaz.MZVDA18"),
        .Colunas = {C("cCodAg", "Codigo", ftString, 8, "Código"), C("cDescri", "Descricao", ftString, 40, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Codigo", "Descricao"},
    });
}

// Appends the entries about the system itself: systems, versions, modules, audited entities and
// parameters. Several joined tables have a Descricao of their own, so the result column is renamed
// wherever two of them meet in one list.
void administracao(std::vector<TEntradaBusca>& t)
{
    t.push_back({
        .Nome = U("Sistema"),
        .Registro = R_<TSistema>(),
        .Titulo = U("Localizar sistema"),
        .Tabela = U("Sistema"),
        .Colunas = {C("Id", ftInteger, 7, "Id"), C("Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The descending order puts the highest version description first. This is the one entry in
    // these tables that fixes its window size, 620 by 450; the others leave both at 0. The
    // system's description is renamed to Sistema, so that Descricao in Preenche can only mean the
    // version's.
    t.push_back({
        .Nome = U("Versao"),
        .Registro = R_<TVersao>(),
        .Titulo = U("Localizar versão de sistema"),
        .Tabela = U("Versao"),
        .Juncoes = linhas({"LEFT JOIN Sistema ON Sistema.Id = Versao.Sistema_Id"}),
        .Ordem = U("Versao.Descricao DESC"),
        .Colunas = {C("Versao.Id", ftInteger, 6, "Id"), C("Sistema.Descricao", "Sistema", ftString, 20, "Sistema"),
                    C("Versao.Descricao", ftString, 30, "Versão"),
                    C("Versao.TipoAtualizacao", ftString, 25, "Tipo Atualização"),
                    C("Versao.DataPublicacao", ftDate, 10, "Publicação")},
        .AbreEm = U("Versão"),
        .Largura = 620,
        .Altura = 450,
        .Preenche = {"Id", "Descricao"},
    });
    // The system is reached through the version and not from the history row, so the join of
    // Versao must come before that of Sistema. A history row without a version is kept by the LEFT
    // JOINs, with both the system and the version empty.
    t.push_back({
        .Nome = U("VersaoHistorico"),
        .Registro = R_<TVersaoHistorico>(),
        .Titulo = U("Localizar histórico de versão do sistema"),
        .Tabela = U("VersaoHistorico"),
        .Juncoes =
            linhas({"LEFT JOIN Versao ON Versao.Id = VersaoHistorico.Versao_Id LEFT JOIN Sistema ON Sistema.Id = "
                    "Versao.Sistema_Id LEFT JOIN Modulo ON Modulo.Id = VersaoHistorico.Modulo_Id"}),
        .Colunas = {C("VersaoHistorico.Id", ftInteger, 6, "Id"),
                    C("Sistema.Descricao", "Sistema", ftString, 15, "Sistema"),
                    C("Versao.Descricao", "Versao", ftString, 15, "Versão"),
                    C("Modulo.Descricao", "Modulo", ftString, 30, "Módulo")},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
    // Sistema and Modulo both have Id and Descricao, hence the prefixes on the columns and the
    // join. The system is shown to tell apart modules of the same description, but it is not
    // copied to the record.
    t.push_back({
        .Nome = U("Modulo"),
        .Registro = R_<TModulo>(),
        .Titulo = U("Localizar módulo do sistema"),
        .Tabela = U("Modulo"),
        .Juncoes = linhas({"LEFT JOIN Sistema ON Sistema.Id = Modulo.Sistema_Id"}),
        .Colunas = {C("Modulo.Id", ftInteger, 6, "Id"), C("Sistema.Descricao", "Sistema", ftString, 20, "Sistema"),
                    C("Modulo.Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The audited entities: those the audit table holds rows of, once each.
    t.push_back({
        .Nome = U("Entidade"),
        .Registro = R_<TEntidade>(),
        .Titulo = U("Localizar Entidade"),
        .Tabela = U("Historico.Historico"),
        .Juncoes = linhas({"LEFT JOIN Qbx.Entidade on Entidade.Nome = Historico.Entidade"}),
        .Ordem = U("Entidade"),
        .Agrupar = U("Id, Entidade, Descricao"),
        .Colunas = {C("Entidade.Id", ftInteger, 6, "Id").oculta(), C("Entidade", ftString, 20, "Entidade"),
                    C("Descricao", ftString, 45, "Descrição")},
        .AbreEm = U("Entidade"),
        .Preenche = {"Id", "Entidade", "Descricao"},
    });
    // A parameter is offered only when both it and its classification are marked as available to
    // users. The test on the classification also drops parameters that have none, since null = 1
    // is not true, so the LEFT JOIN lists no more than an inner one would. Nome is hidden but must
    // stay in the columns, because Preenche copies it.
    t.push_back({
        .Nome = U("ParametroUsuario"),
        .Registro = R_<TParametroUsuario>(),
        .Titulo = U("Localizar parâmetros"),
        .Tabela = U("Parametro"),
        .Juncoes = linhas({"LEFT JOIN ParametroClassificacao ON ParametroClassificacao.Id = "
                           "Parametro.ParametroClassificacao_Id"}),
        .Filtro = U("((Parametro.DisponivelUsuario = 1) AND (ParametroClassificacao.DisponivelUsuario = 1))"),
        .Ordem = U("ParametroClassificacao.Descricao,Parametro.Descricao"),
        .Colunas = {C("Parametro.Id", ftInteger, 6, "Id"), C("Parametro.Nome", ftString, 20, "Nome").oculta(),
                    C("ParametroClassificacao.Descricao", "Classificação", ftString, 25, "Classificação"),
                    C("Parametro.Descricao", ftString, 100, "Descrição")},
        .AbreEm = U("Id"),
        .Preenche = {"Id", "Nome", "Descricao"},
    });
    t.push_back({
        .Nome = U("ParametroClassificacao"),
        .Registro = R_<TParametroClassificacao>(),
        .Titulo = U("Localizar Parametro Classificacao"),
        .Tabela = U("ParametroClassificacao"),
        .Colunas = {C("ParametroClassificacao.Id", ftInteger, 6, "Id"), C("Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
}

} // namespace

// Adds this group's entries to the table shared by all searches; it only appends and leaves what
// is already there. The methods below find their entries by name, as text, so a renamed entry has
// to be renamed in its method too: the compiler does not notice a mismatch, and the lookup raises
// when the search is opened.
void EntradasBuscaContratos(std::vector<TEntradaBusca>& t)
{
    contratos(t);
    financas(t);
    impressos(t);
    administracao(t);
}

// ---- Contracts, finance, printed-form stock and administration

QString TBusca::CondicaoContrato(const QStringList& Tipos, const QString& Status)
{
    // Each type is quoted on its own before joining, so that a comma or a quote inside a type
    // cannot split the list.
    QStringList tipos;
    for (const QString& tipo : Tipos)
        tipos << QuotedSQL(tipo);
    QString condicao;
    // The IN is written only when there is a type, because an empty "IN ()" is not valid SQL. With
    // no type, the condition says nothing about types and contracts of every type pass.
    if (!tipos.isEmpty())
        condicao = U("Contrato.TipoContrato IN (") + tipos.join(QLatin1Char(',')) + QLatin1Char(')');
    // The separator is handed to ConcatSep and not written out, because the first part may be
    // empty. With a type and the status "Aprovado", the result is the IN condition, AND, then the
    // comparison on StatusContrato; with the status alone the code relies on no leading AND being
    // left.
    if (!Status.isEmpty())
        condicao = ConcatSep(condicao, U(" AND "), U("Contrato.StatusContrato = ") + QuotedSQL(Status));
    return condicao;
}

// The full form, to which the two overloads below lead. The condition travels as the caller's
// filter, and the engine joins it by AND to the entry's restriction to the user's sections, so
// neither argument can widen what the user may see.
bool TBusca::Contrato(TContrato& Dados, const QStringList& Tipos, const QString& Status)
{
    return Buscar(Dados, U("Contrato"), {.Filtro = CondicaoContrato(Tipos, Status)});
}

// Passes the one type on as a list of one element, so the condition becomes an IN with a single
// value. The explicit QStringList selects the list overload; with the plain string this method
// would call itself.
bool TBusca::Contrato(TContrato& Dados, const QString& Tipo, const QString& Status)
{
    return Contrato(Dados, QStringList{Tipo}, Status);
}

// An empty list and an empty status give an empty condition, so what remains is the section
// restriction fixed in the entry. The typed QStringList() is what selects the list overload here.
bool TBusca::Contrato(TContrato& Dados)
{
    return Contrato(Dados, QStringList(), QString());
}

// Only Id and Cliente_Id are written to the record. A caller that reuses a TContrato from the
// general search keeps its old Numero, client name and company fields, so those must not be read
// as belonging to the new choice.
bool TBusca::ContratoClienteDesconto(TContrato& Dados)
{
    return Buscar(Dados, U("ContratoClienteDesconto"));
}

// The filter is an SQL condition that goes into the statement as it stands, so the caller has to
// quote any text inside it. For a choice by type, the next method does the quoting through the
// engine.
bool TBusca::ModeloContrato(TModeloContrato& Dados, const QString& filtro)
{
    return Buscar(Dados, U("ModeloContrato"), {.Filtro = filtro});
}

// The type is passed as a plain value in Codigo, which the entry's PaiPorCodigo makes the engine
// turn into an SQL string. The caller must not quote it beforehand.
bool TBusca::ModeloContratoTipo(TModeloContrato& Dados, const QString& Tipo)
{
    return Buscar(Dados, U("ModeloContratoTipo"), {.Codigo = Tipo});
}

bool TBusca::ContaReceber(TContaReceber& Dados)
{
    return Buscar(Dados, U("ContaReceber"));
}

// The caller's condition may name Contrato, Cliente and Empresa as well as Fatura, since the entry
// joins them on every call. Renaming one of those aliases in the entry would break the conditions
// of the callers.
bool TBusca::Fatura(TFatura& Dados, const QString& Filtro)
{
    return Buscar(Dados, U("Fatura"), {.Filtro = Filtro});
}

// Runs the same statement as Fatura. Callers that want only the invoices of one kind have to say
// so in Filtro.
bool TBusca::RequisitadaFatura(TFatura& Dados, const QString& Filtro)
{
    return Buscar(Dados, U("RequisitadaFatura"), {.Filtro = Filtro});
}

// Faturada goes to the entry's Variar as Opcao. The members of the call must be named in the order
// of TChamadaBusca, Filtro before Opcao, or the initialiser does not compile.
bool TBusca::Requisicao(TRequisicao& Dados, const QString& Filtro, bool Faturada)
{
    return Buscar(Dados, U("Requisicao"), {.Filtro = Filtro, .Opcao = Faturada});
}

// Fills Id, Emissao, Numero and NumeroManual only. Contrato_Id, Valor and Situacao, which the
// Requisicao search also writes, keep whatever the record held before.
bool TBusca::RequisicaoPassagem(TRequisicao& Dados)
{
    return Buscar(Dados, U("RequisicaoPassagem"));
}

// Only an approved invoice holds a voucher back; one on an invoice in another state, such as
// "Cancelada", is still offered. Each voucher also needs its requisition, which the entry joins
// with an inner join.
bool TBusca::AlpRequisitada(TAlpRequisitada& Dados, const QString& Filtro, bool Faturada)
{
    // Faturada changes nothing: vouchers on an approved invoice stay out either way.
    return Buscar(Dados, U("AlpRequisitada"), {.Filtro = Filtro, .Opcao = Faturada});
}

bool TBusca::PlanoPagto(TPlanoPagto& Dados, bool Cad)
{
    return Buscar(Dados, U("PlanoPagto"), {.Cad = Cad});
}

bool TBusca::Comissao(TComissao& Dados)
{
    return Buscar(Dados, U("Comissao"));
}

bool TBusca::TaxaSaque(TTaxaSaque& Dados, bool Cad)
{
    return Buscar(Dados, U("TaxaSaque"), {.Cad = Cad});
}

bool TBusca::KycardLancamentoManual(TKycardLancamentoManual& Dados)
{
    return Buscar(Dados, U("KycardLancamentoManual"));
}

bool TBusca::KycardVencimento(TKycardVencimento& Dados)
{
    return Buscar(Dados, U("KycardVencimento"));
}

bool TBusca::OcorrenciaMovimento(TOcorrenciaMovimento& Dados)
{
    return Buscar(Dados, U("OcorrenciaMovimento"));
}

// The entry names no opener, so Cad serves only as the switch that its Variar reads: false adds
// "Ativo = 1", true leaves the list whole.
bool TBusca::OcorrenciaTipo(TOcorrenciaTipo& Dados, bool Cad)
{
    return Buscar(Dados, U("OcorrenciaTipo"), {.Cad = Cad});
}

// The condition may name ProdutoImpresso, PessoaEmpresa, ModeloImpresso and SerieImpresso besides
// Produto. Since these come by LEFT JOINs, a comparison on one of them also drops the products
// that have no such row.
bool TBusca::Produto(TProduto& Dados, const QString& Filtro)
{
    return Buscar(Dados, U("Produto"), {.Filtro = Filtro});
}

bool TBusca::ModeloImpresso(TModeloImpresso& Dados, bool Cad)
{
    return Buscar(Dados, U("ModeloImpresso"), {.Cad = Cad});
}

bool TBusca::SerieImpresso(TSerieImpresso& Dados, bool Cad)
{
    return Buscar(Dados, U("SerieImpresso"), {.Cad = Cad});
}

bool TBusca::Formulario(TFormulario& Dados)
{
    return Buscar(Dados, U("Formulario"));
}

bool TBusca::LayoutImpressao(TLayoutImpressao& Dados)
{
    return Buscar(Dados, U("LayoutImpressao"));
}

bool TBusca::EntradaEstoque(TEntradaEstoque& Dados)
{
    return Buscar(Dados, U("EntradaEstoque"));
}

// Two limits apply together: the origin must be among the user's sections, and without the right
// to ship to depots the destination must not be one. Neither is in the caller's hands.
bool TBusca::RemessaEstoque(TRemessaEstoque& Dados)
{
    return Buscar(Dados, U("RemessaEstoque"));
}

bool TBusca::RemessaMalote(TRemessaMalote& Dados)
{
    return Buscar(Dados, U("RemessaMalote"));
}

bool TBusca::RemessaFatura(TRemessaFatura& Dados)
{
    return Buscar(Dados, U("RemessaFatura"));
}

bool TBusca::RemessaEstoqueCob(TRemessaEstoqueCob& Dados)
{
    return Buscar(Dados, U("RemessaEstoqueCob"));
}

bool TBusca::RemessaEstoqueAgenciaAgente(TRemessaEstoqueAgente& Dados)
{
    return Buscar(Dados, U("RemessaEstoqueAgenciaAgente"));
}

bool TBusca::RemessaEstoqueAgenteAgente(TRemessaEstoqueAgente& Dados)
{
    return Buscar(Dados, U("RemessaEstoqueAgenteAgente"));
}

bool TBusca::RemessaEstoqueAgenteAgencia(TRemessaEstoqueAgente& Dados)
{
    return Buscar(Dados, U("RemessaEstoqueAgenteAgencia"));
}

// The caller's condition narrows the list within the user's sections; the engine puts each part in
// parentheses, so an OR in Filtro does not get round the section restriction.
bool TBusca::BaixaEstoque(TBaixaEstoque& Dados, const QString& Filtro)
{
    return Buscar(Dados, U("BaixaEstoque"), {.Filtro = Filtro});
}

bool TBusca::RMD(TRMD& Dados)
{
    return Buscar(Dados, U("RMD"));
}

bool TBusca::RMDTmp(TRMDTmp& Dados)
{
    return Buscar(Dados, U("RMDTmp"));
}

bool TBusca::TipoRmd(TTipoRmd& Dados)
{
    return Buscar(Dados, U("TipoRmd"));
}

bool TBusca::Sistema(TSistema& Dados)
{
    return Buscar(Dados, U("Sistema"));
}

bool TBusca::Versao(TVersao& Dados)
{
    return Buscar(Dados, U("Versao"));
}

bool TBusca::VersaoHistorico(TVersaoHistorico& Dados)
{
    return Buscar(Dados, U("VersaoHistorico"));
}

bool TBusca::Modulo(TModulo& Dados)
{
    return Buscar(Dados, U("Modulo"));
}

// The list comes from the audit table, which is tied to the registered entities by name. A name
// with audit rows but no registered entity is still offered, and choosing it gives the record the
// name without an Id, so Entidade is the field to rely on.
bool TBusca::Entidade(TEntidade& Dados, bool Cad)
{
    return Buscar(Dados, U("Entidade"), {.Cad = Cad});
}

bool TBusca::ParametroUsuario(TParametroUsuario& Dados)
{
    return Buscar(Dados, U("ParametroUsuario"));
}

bool TBusca::ParametroClassificacao(TParametroClassificacao& Dados)
{
    return Buscar(Dados, U("ParametroClassificacao"));
}
