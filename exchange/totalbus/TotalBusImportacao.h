#pragma once

// The TotalBus tickets checked against the registry and brought into the legacy ticket record: the
// platform's codes translated through the sections' Globus reference code, the line, direction,
// seat and texts checked, a series and number reserved per ticket, the bus category and ticket type
// mapped; then every faultless row written with its history entry and its TotalBus identity in one
// transaction. Every value of the file reaches the database bound. No widgets here.

#include <QString>

#include <functional>

class DataSet;
class SqlConnection;
class TDM;
class TKyClientDataSet;

namespace totalbus {

extern const QString SHistoricoImportacao; // "Passagem importada do TotalBus"

// The model written and the operator codes: settings "TotalBusModelo" and "TotalBusOperador",
// "BLOQUEIOTB" and "000100" when missing.
struct TConfiguracaoImportacao {
    QString Modelo = QStringLiteral("BLOQUEIOTB");
    QString Operador = QStringLiteral("000100");
};
TConfiguracaoImportacao CarregarConfiguracaoImportacao(SqlConnection& Conexao);

// The import rows' fields in their order (and, hidden, the file's line, TotalBus series and number),
// created empty.
void CriarDadosImportacao(TKyClientDataSet& Dados);

// The bus category's code ("CONVENCIONAL COM W/C" "06" ...), empty for a text not listed.
QString CodigoCategoria(const QString& Texto);
// The ticket type's two-digit code and TIPO for the ticket type and sale channel texts.
struct TTipoBilhete {
    QString Codigo = {};
    QString Tipo = {};
};
TTipoBilhete CodigoTipoBilhete(const QString& TipoBilhete, const QString& TipoVenda);

// The 48 accented letters of the history texts as their plain letters; every other character kept.
QString RemoverAcentos(const QString& Texto);

// What the import asks of the data module: the line type of two section codes (TDM.CalcTipLin) and
// the text log's line of each new ticket id (TDM.LogArquivoTeste).
struct TServicosImportacao {
    std::function<QString(const QString& Origem, const QString& Destino)> TipoLinha = {};
    std::function<void(int Passagem_Id)> Registrar = {};
};
TServicosImportacao ServicosDoDataModule(TDM& Dm);

// How many times the series routine is asked for a number not yet given in the pass before the
// row is flagged.
constexpr int TentativasReserva = 5;

// The import rows built from the pre-processing rows in order, each with its problems; a series
// and number reserved for each row whose agency translated, the numbers of an agency and company
// in one call of the series routine (committed at once, so two workstations never get one
// number). Passo runs after each row and returns false to stop (the silent abort). The count of
// rows.
int PrepararImportacao(SqlConnection& Conexao, const TServicosImportacao& Servicos, DataSet& PreProcessamento,
                       TKyClientDataSet& Importacao, const TConfiguracaoImportacao& Configuracao,
                       const std::function<bool()>& Passo = {});

// Writes each faultless import row in one transaction of the connection (the main one): its ticket row, its
// id in the text log, its TotalBus identity and its history entry, a few thousand rows a statement.
// Passo runs after each row and returns false to stop; any failure rolls everything back and
// raises. Dados keeps its current row.
struct TResultadoImportacao {
    int Importados = 0;
    int Ignorados = 0;
};
TResultadoImportacao ImportarPassagens(SqlConnection& Conexao, const TServicosImportacao& Servicos, DataSet& Importacao,
                                       const TConfiguracaoImportacao& Configuracao,
                                       const std::function<bool()>& Passo = {});

// "n passagem(ns) importada(s); m registro(s) com problema ignorado(s)." or, when none was
// written, the sentence that says so.
QString ResumoImportacao(const TResultadoImportacao& Resultado);

} // namespace totalbus
