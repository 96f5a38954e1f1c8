#pragma once

// The restrictions page a schedule and each of its trips have: stretches of the owner's own stops
// closed to a sales channel, one grid row each, in red the rows that block even the re-use of
// seats. The owner says its table, its key, how its stops are searched and how its columns differ;
// its registry adds the buttons and checks of its own.

#include "KyMetadata.h"
#include "ParadasDono.h"

#include <QObject>

class TKyDBGrid;
class TKyDataSource;
class TKyZDataSet;

// What tells a schedule's restrictions from a trip's.
struct TDonoPaginaRestricao {
    // "HorarioRestricao" or "ViagemRestricao"; its column of the owner's id is the stops' key.
    const char* Tabela = nullptr;
    TParadasDono Paradas = {};
    // The search among the owner's stops; true with the section filled when one was chosen.
    std::function<bool(TSeccionamento&)> BuscarParada = {};

    // The columns as each registry has always shown them.
    const char* Ordem = nullptr;
    TKyMetaFieldFlags FlagsChave = ffInsert | ffHide;
    TKyMetaFieldFlags FlagsSeccionamento = ffInsert | ffModify | ffHistory | ffHide;
    const char* RotuloNomeOrigem = nullptr;
    int LarguraNomeOrigem = 0;
    const char* RotuloNomeDestino = nullptr;
    int LarguraNomeDestino = 0;
    TFieldType TipoMarca = ftInteger;
    TKyMetaFieldFlags FlagsMarca = ffInsert | ffModify | ffHistory;
    const char* LetrasMarca = nullptr;
    // The owner's own columns, between the ends' types and the channel.
    std::function<void(TKyMetadata&)> Proprias = {};
};

class TPaginaRestricao : public QObject {
public:
    TPaginaRestricao(TKyZDataSet* Restricao, TKyDBGrid* Grade, TDonoPaginaRestricao Dono, QObject* Parent);

    // The legend under the grid; the grid's marks, red rows, search buttons and tab order.
    void Montar(TKyDataSource* Fonte);
    // The columns, and the pick lists and search buttons once the dataset opens.
    void Descrever();

    // The section typed into an end's code, among the owner's stops, the end's type given its
    // default while empty.
    void SeccionamentoSetText(const char* Prefixo, const QString& Text);
    // The grid's search on an end's code: the chosen stop written into that end. The end's prefix
    // ("Origem", "Destino"), or empty when the column is no end's or nothing was chosen.
    QString BuscarParada();
    // The end's type its default (the end itself) while empty.
    void TipoPadrao(const QString& Prefixo);
    // An end at least, two different ends, and a type for each end given, the type of an end not
    // given cleared.
    void VerificarSalvar();

private:
    TKyZDataSet* m_restricao;
    TKyDBGrid* m_grade;
    TDonoPaginaRestricao m_dono;
};
