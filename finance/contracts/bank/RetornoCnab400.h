#pragma once

// The banks' CNAB 400 return files, without widgets: the lines read into the header, the details
// and the trailer of the layout of bank 237 or bank 097, each detail checked against its
// receivable title, and the import that settles the titles ready to settle, first in our database
// (one transaction; a title is settled only while it has no receipt, so a file imported twice or
// on two workstations at once pays nothing twice) and then in the finance system over one
// connection for the run.

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class SqlConnection;
class TDM;

enum class TBancoRetorno { Bradesco, Credisis };

inline const QString SMsgConfirmacaoInclusao = QStringLiteral("Confirmação de inclusão de boleto");
inline const QString SMsgTituloJaRecebido = QStringLiteral("Título já recebido");
inline const QString SRotinaPagamentoFinanceiro = QStringLiteral("proc_baixanoqbx");

struct THeaderRetorno {
    QString Tipo;
    QString Servico;
    std::int64_t NumEmpresa = 0;
    QString NomeEmpresa;
    QString NumBanco;
    QString NomeBanco;
    QDate DataArquivo;
    std::int64_t Densidade = 0;
    std::int64_t NumAviso = 0;
    // Bank 237 only.
    QDate DataCredito;
};

// Bank 237 only.
struct TTrailerRetorno {
    bool Lido = false;
    std::int64_t QtdCobranca = 0;
    Currency TotalCobranca;
    std::int64_t QtdLiquidados = 0;
    Currency TotalLiquidados;
};

// One detail of the file beside its title. Bank 237 fills DataOcorrencia, DespesasCobranca; bank
// 097 the entry type, the credit date and the amounts of its own layout. ValorPago is the amount
// the bank received (positions 254-266 of both layouts).
struct TTituloRetorno {
    QString Empresa_Codigo;
    int ContaReceber_Id = 0;
    QString ContaReceber_Numero;
    // Bank 237: the document number (the title's number); bank 097: the title's id as written.
    QString Numero;
    QString NossoNumero;
    QDate DataOcorrencia;
    QDate DataVencto;
    Currency ValorTitulo;
    Currency DespesasCobranca;
    Currency ValorPago;
    Currency JurosMora;
    QString TipoLancamento;
    QDate DataCredito;
    Currency Abatimento;
    Currency Desconto;
    Currency OutrosRecebimentos;
    Currency AbatimentoNaoAprov;
    Currency ValorLancamento;
    // Empty: ready to settle.
    QString Mensagem;
    // The messages the import and the grid's colours act on, set with them.
    enum class TOcorrencia { Outra, ConfirmacaoInclusao, JaRecebido };
    TOcorrencia Ocorrencia = TOcorrencia::Outra;
    bool BaixouQBX = false;
};

struct TArquivoRetorno {
    THeaderRetorno Header;
    TTrailerRetorno Trailer;
    QList<TTituloRetorno> Titulos;
};

// The three digits of the bank a wizard accepts.
QString NumeroBanco(TBancoRetorno Banco);

// Reads the lines into Arquivo, checking each detail against its title. A wrong bank, a record read
// (header, detail, bank 237's trailer) of another length than 400, a field that is not a date or a
// number, or Continuar answering false (given the lines read and their number) stops with an error,
// Arquivo keeping what was read before; each refusal of a line ends with "Linha N do arquivo.".
void LerRetorno(SqlConnection& Conexao, TBancoRetorno Banco, const QStringList& Linhas, TArquivoRetorno& Arquivo,
                const std::function<bool(int Lidas, int Total)>& Continuar = {});

struct TFalhaFinanceiro {
    QString Titulo;
    QString Mensagem;
    // False when the operations log could not take its row (the text log beside the program has it).
    bool Registrada = true;
};

struct TResultadoRetorno {
    // Inclusion confirmations stored and titles settled in both systems.
    int Processados = 0;
    // Titles settled in our database that the finance system refused (logged, not processed).
    std::vector<TFalhaFinanceiro> Falhas;
};

// The settlement of every ready row and the nosso número of every inclusion confirmation in one
// transaction (the caller's when one is open), each settled row marked BaixouQBX; the inclusion
// confirmations stored.
int BaixarRetorno(SqlConnection& Conexao, TBancoRetorno Banco, TArquivoRetorno& Arquivo);
// BaixarRetorno, then the settled rows in the finance system (Aguardando is told when that starts).
TResultadoRetorno ImportarRetorno(TDM& Dm, TBancoRetorno Banco, TArquivoRetorno& Arquivo, const QString& Usuario,
                                  const std::function<void()>& Aguardando = {});
