#pragma once

// The local side of the NFS-e issuing companies, widget-free: a company of the registry as the
// service's document, and a company of the service's list written into the registry (inserted, or
// updated by its CNPJ) with its address, authentications and RPS series, each in one transaction,
// every password and token sealed (SegredosNFSe.h).

#include "EmissorNFSe.h"

#include <QString>

#include <vector>

class SqlConnection;
class TKyClientDataSet;

// The company document of the registry's company: its row, its address with the locality's,
// state's and country's names and IBGE codes.
TEmpresaEmissorNFSe DocumentoEmpresaNFSe(SqlConnection& Conexao, int NFSeEmpresa_Id);

// The registry's company with that CNPJ (as the service writes it); 0 when none.
int EmpresaNFSePorCNPJ(SqlConnection& Conexao, const QString& CNPJ);
// A company of the list as a new row; its id. "Erro ao inserir dados da empresa: " and the error
// after the rollback.
int InserirEmpresaNFSe(SqlConnection& Conexao, const TEmpresaEmissorNFSe& Empresa);
// The company of that CNPJ updated from the list, its authentication and RPS rows appended.
// "Erro ao atualizar dados da empresa: " and the error after the rollback.
void AtualizarEmpresaNFSe(SqlConnection& Conexao, const TEmpresaEmissorNFSe& Empresa);
// The company's six lists and the company, in one transaction.
void ExcluirListasEmpresaNFSe(SqlConnection& Conexao, int NFSeEmpresa_Id);

// The service's companies as the list window shows them (id, status, CNPJ, registrations and
// names, cut to their columns), created at once.
void ListaEmpresasNFSe(TKyClientDataSet& Lista, const std::vector<TEmpresaEmissorNFSe>& Empresas);
