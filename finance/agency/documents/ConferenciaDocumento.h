#pragma once

// The document check without its screens: the documents an agency produced for a company in a
// period (voucher tickets, cancellations, credit requests issued and written off, substitutions and
// confirmed occurrence movements), each recorded once as an item of its day's check with a first
// "Pendente" situation; the month grid of the checks; the items of one day and the recording of an
// item's situation with the check's new one. Typed codes and lists reach the statements as binds or
// integer lists, and every write of one document or one situation is one transaction.

#include "DateTime.h"
#include "Params.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

namespace conferencia {

extern const QString SPendente;  // "Pendente"
extern const QString SRecebido;  // "Recebido"
extern const QString SConferido; // "Conferido"

// The kinds of document, in the order they are gathered.
enum class TEspecieDocumento { Passagem, Cancelamento, SCDEmitido, SCDBaixado, Substituicao, Ocorrencia };
inline constexpr int kTiposDocumento = 6;
// The kind's text as the items store it ("Passagem", ..., "Ocorrência").
QString TextoTipo(TEspecieDocumento Tipo);

struct TParametrosConferencia {
    // "Empresa", zero-filled; when empty, Empresas (PessoaEmpresa ids) when given.
    QString Empresa;
    QList<int> Empresas;
    // "Agência", zero-filled; when empty, Agencias (section ids), else the sector condition.
    QString Agencia;
    QList<int> Agencias;
    // The data module's sector condition on "<agency column>", or empty.
    QString FiltroSetor;
    // Two-digit ticket-type codes the voucher tickets are kept to (none: every type).
    QStringList TiposBilhete;
    QDate DataInicial;
    QDate DataFinal;
};

// A ticket-type code as the list holds it: digits only, zero-filled to two; empty when it is not one.
QString CodigoTipoBilhete(const QString& Texto);

// The statement gathering the documents of a kind, with its binds: columns Documento_Id,
// DataCompetencia, Empresa_Id (the company's person), Empresa_Codigo, Empresa_Nome, Agencia_Id,
// Agencia_Codigo, Agencia_Nome.
QString ConsultaDocumentos(TEspecieDocumento Tipo, const TParametrosConferencia& P, SqlBinds& Binds);

struct TDocumento {
    int Id = 0;
    QDate Data;
    int Empresa_Id = 0;
    QString Empresa_Codigo;
    QString Empresa_Nome;
    int Agencia_Id = 0;
    QString Agencia_Codigo;
    QString Agencia_Nome;
};

// The month grid: the company and the agency, then per day 1 to 31 its column (no text, the icon),
// the check's situation and the check's date; ordered by company and agency.
void CriarCamposResumoConferencia(TKyClientDataSet& Lista);
inline QString CampoDia(int Dia)
{
    return QStringLiteral("DiaCompetencia_%1").arg(Dia);
}
inline QString CampoSituacao(int Dia)
{
    return QStringLiteral("Situacao_%1").arg(Dia);
}
inline QString CampoData(int Dia)
{
    return QStringLiteral("DataCompetencia_%1").arg(Dia);
}

// Records documents on the write connection, one transaction each: the check of the company,
// agency and day found or created (two workstations create one), the item found or created by its
// check, its reference and whether it is an occurrence, and the item's first "Pendente" row once.
// The check's id is kept per company, agency and day for the documents that follow.
class TGeradorConferencia {
public:
    TGeradorConferencia(SqlConnection& Escrita, int Usuario_Id);
    ~TGeradorConferencia();
    // The check's situation after the document is recorded.
    QString AdicionarDocumento(TEspecieDocumento Tipo, const TDocumento& D);
    // Documents of one kind and one check (company, agency and day) in one transaction under the
    // check's lock: those new to it as items with their first "Pendente" row. A failure rolls them
    // all back, and they are then added one by one, so that those before the failing one stay.
    QString AdicionarDocumentos(TEspecieDocumento Tipo, const std::vector<TDocumento>& Documentos);

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};

// Step of the generation, for the wait window: its text, or "Registro N° n" while adding.
using TAcompanharGeracao = std::function<void(const QString& Titulo, const QString& Texto)>;

// Gathers the six kinds on the read connection, records each document on the write connection
// and fills the month grid (emptied by the caller). A failing query stops with its kind's prefix
// ("Problemas ao consultar dados: "), a failing document with "Problemas ao adicionar resumo: ",
// the documents before it kept.
void GerarResumo(SqlConnection& Leitura, SqlConnection& Escrita, int Usuario_Id, const TParametrosConferencia& P,
                 TKyClientDataSet& Resumo, const TAcompanharGeracao& Acompanhar = {});

// ---- One day's items

// The status a situation stands for: 0 "Pendente", 1 "Recebido", 2 "Conferido", -1 for another text.
int StatusSituacao(const QString& Situacao);
QString SituacaoStatus(int Status);

void CriarCamposItens(TKyClientDataSet& Lista);
struct TCabecalhoItens {
    QString Empresa;        // "00001 - VIAÇÃO"
    QString Empresa_Codigo; // of the first row
    QString Agencia;
    QString Agencia_Codigo;
};
// The items of the company's agency's check of the day into the list (emptied by the caller),
// ordered by item; the voucher tickets kept to the types when some are given. No item raises
// "Nenhum registro encontrado na conferência de documento do dia dd/mm/yyyy".
TCabecalhoItens CarregarItens(SqlConnection& Conexao, int Empresa_Id, int Agencia_Id, TDateTime Dia,
                              const QStringList& TiposBilhete, TKyClientDataSet& Lista);
// Appends the item's situation row and sets its check's situation to the least advanced of its
// items' newest, in one transaction under the check's lock; the check's new situation.
QString GravarSituacao(SqlConnection& Conexao, int Item_Id, int Usuario_Id, const QString& Situacao);
// The item's history: "Data hora", "Situação", "Usuário", by date and time.
void CarregarHistorico(SqlConnection& Conexao, int Item_Id, TKyClientDataSet& Lista);
// The check's stored situation.
QString SituacaoConferencia(SqlConnection& Conexao, int Conferencia_Id);

} // namespace conferencia
