#pragma once

// "Passagens" of the booked-ticket report and of its regulatory twin: every ticket the common
// filter selects, in the break's order, with its route, dates, fare parts, toll, discounts and the
// amount paid; the twin adds the granting authority, the BP-e key with its consultation link and
// the passenger's data. Widget-free.

#include "PassagemMarcada.h"

#include <QString>
#include <QUrl>

#include <vector>

class SqlConnection;
class TKyClientDataSet;

// The list's statement with its values.
TConsultaRel SqlPassagensMarcadas(const TParametrosPassagemMarcada& P);

// The tickets into the list (its fields made afresh); an empty result leaves it empty. The twin's
// links are built from the consultation addresses read once for the load.
int CarregarPassagensMarcadas(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista);

// The BP-e consultation settings of one load: the environment ("BPeTipoAmbiente", an integer)
// and the address of each tax authority of the path table (its host setting, "BPeHostPR" ...,
// a host alone or an https address of a host alone).
struct TEnderecosBPe {
    int Ambiente = 0;
    // The setting's value by the setting's name.
    std::vector<std::pair<QString, QString>> Enderecos;
};
TEnderecosBPe LerEnderecosBPe();
// The state's path and query key ("/bpe/qrCode?chBPe=" ...), empty outside the table; "SC" is
// served by the shared virtual authority.
QString CaminhoConsultaPassagemBPe(const QString& UF);
// "<scheme>://<host><path><key>&tpAmb=<n>" for a key boarding in the state; empty when the key is
// not 44 digits, the state has no path, its address is missing or is not https.
QString LinkConsultaBPe(const TEnderecosBPe& Enderecos, const QString& UF, const QString& Chave);
